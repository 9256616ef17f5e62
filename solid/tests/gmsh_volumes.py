# Prints what gmsh reads from STEP files: per file a line "file N", then
# per volume "name|volume|cx cy cz|r g b a" (colour as gmsh reports it).
import sys

import gmsh

gmsh.initialize()
gmsh.option.setNumber("General.Terminal", 0)
for f in sys.argv[1:]:
    gmsh.clear()
    gmsh.merge(f)
    vols = gmsh.model.getEntities(3)
    print(f, len(vols))
    for d, t in vols:
        c = gmsh.model.occ.getCenterOfMass(d, t)
        print("%s|%.9g|%.9g %.9g %.9g|%d %d %d %d" % (
            (gmsh.model.getEntityName(d, t), gmsh.model.occ.getMass(d, t)) + tuple(c)
            + tuple(gmsh.model.getColor(d, t))))
gmsh.finalize()
