# Writes gmsh_parts.step with gmsh: a 1x2x3 box at the origin and a
# cylinder of radius 1 and height 2 standing at (5, 0, 0). Run with
# /usr/bin/python3 gmsh_parts.py (Debian's python3-gmsh).
import gmsh

gmsh.initialize()
gmsh.option.setNumber("General.Terminal", 0)
gmsh.model.add("parts")
gmsh.model.occ.addBox(0, 0, 0, 1, 2, 3)
gmsh.model.occ.addCylinder(5, 0, 0, 0, 0, 2, 1)
gmsh.model.occ.synchronize()
gmsh.write("gmsh_parts.step")
gmsh.finalize()
