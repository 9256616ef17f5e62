#!/usr/bin/python3
# A seed for the dxfdraw target written by ezdxf: nested blocks, texts with
# MTEXT markup and one dimension of each kind "readdraw" draws.
import os

import ezdxf

here = os.path.dirname(os.path.abspath(__file__))
doc = ezdxf.new('R2000', setup=True)
inner = doc.blocks.new('INNER', base_point=(1, 1))
inner.add_circle((0, 0), 1)
outer = doc.blocks.new('OUTER')
outer.add_blockref('INNER', (2, 0))
outer.add_line((0, 0), (3, 0))
msp = doc.modelspace()
msp.add_blockref('OUTER', (0, 0), dxfattribs={'xscale': 2, 'yscale': 2, 'rotation': 30})
msp.add_blockref('INNER', (5, 5))
msp.add_text('plain', dxfattribs={'height': 2.5})
msp.add_mtext(r'{\fArial|b1;bold} \P line\~two \S1/2; \\ \{x\}', dxfattribs={'char_height': 2})
msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(4, 0)).render()
msp.add_aligned_dim(p1=(0, 0), p2=(3, 4), distance=1).render()
msp.add_radius_dim(center=(10, 0), radius=2, angle=45).render()
msp.add_diameter_dim(center=(20, 0), radius=3, angle=30).render()
msp.add_angular_dim_2l(base=(5, 5), line1=((0, 0), (4, 0)), line2=((0, 0), (0, 4))).render()
msp.add_ordinate_x_dim(feature_location=(3, 2), offset=(1, 2)).render()
doc.saveas(os.path.join(here, 'dxfdraw', 'ezdxf-drawing.dxf'))
