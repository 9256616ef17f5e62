% Seeds for the tree3mf target: packages written by "write3mf".
% Run from fuzz/corpus with the built plug-in on the path:
%   octave-cli -q --norc --no-history --path ../../build tree3mf-seeds.m
V = [0 0 0; 1 0 0; 0 1 0; 0 0 1]; F = [1 3 2; 1 2 4; 2 3 4; 1 4 3];
C = [1 0 0; 0 1 0; 0 0 1; 1 1 0];
% an assembly of two placed copies of one tetrahedron
comp = [1 0 0 0 1 0 0 0 1 0 0 0 1; 1 2 0 0 0 1 0 -1 0 0 0 0 1];
__mesh__ ("write3mf", "w", "tree3mf/written-assembly.3mf", {"tet", "root"}, {V, []}, {F, []}, {C, []}, {[], comp});
__mesh__ ("write3mf", "w", "tree3mf/written-mesh.3mf", {"root"}, {V}, {F}, {[]}, {[]});
