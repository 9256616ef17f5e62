% 3MF through __mesh__: a package zipped by Python's zipfile (deflated, with
% a relationships part naming the root), read as one mesh in millimetres
% with triangle colours; a broken package fails under the caller's name.
dir = tempname ();
mkdir (dir);
pkg = fullfile (dir, 'a.3mf');
model = ['<?xml version="1.0"?><model unit="centimeter" xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02">' ...
         '<resources><basematerials id="2"><base name="r" displaycolor="#FF0000FF"/></basematerials>' ...
         '<object id="1"><mesh><vertices><vertex x="0" y="0" z="0"/><vertex x="1" y="0" z="0"/>' ...
         '<vertex x="0" y="1" z="0"/><vertex x="0" y="0" z="1"/></vertices><triangles>' ...
         '<triangle v1="0" v2="2" v3="1" pid="2" p1="0"/><triangle v1="0" v2="1" v3="3"/>' ...
         '</triangles></mesh></object></resources><build>' ...
         '<item objectid="1" transform="1 0 0 0 1 0 0 0 1 5 0 0"/></build></model>'];
rels = ['<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' ...
        '<Relationship Target="/3D/main.model" Id="rel0" ' ...
        'Type="http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel"/></Relationships>'];
fid = fopen (fullfile (dir, 'm'), 'w'); fputs (fid, model); fclose (fid);
fid = fopen (fullfile (dir, 'r'), 'w'); fputs (fid, rels); fclose (fid);
py = sprintf (['import zipfile; z = zipfile.ZipFile("%s", "w", zipfile.ZIP_DEFLATED); ' ...
               'z.write("%s/r", "_rels/.rels"); z.write("%s/m", "3D/main.model"); z.close()'], pkg, dir, dir);
[st, out] = system (sprintf ('/usr/bin/python3 -c ''%s''', py));
assert (st, 0, out);
[V, F, VC, FC] = __mesh__ ('read', 'readmesh', pkg, 0, '3mf');
assert (V, [50 0 0; 50 10 0; 60 0 0; 50 0 10]);
assert (F, [1 2 3; 1 3 4]);
assert (isempty (VC));
assert (FC, [1 0 0; 0.72 0.74 0.78]);

fid = fopen (pkg, 'w'); fputs (fid, 'PK not really'); fclose (fid);
expect_error (@() __mesh__ ('read', 'readmesh', pkg, 0, '3mf'), ...
              'readmesh: FILE is not a readable 3MF file.');
confirm_recursive_rmdir (false);
rmdir (dir, 's');
disp ('done');
