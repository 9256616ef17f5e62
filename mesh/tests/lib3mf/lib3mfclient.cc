// lib3mfclient FILE: reads a 3MF package through lib3mf in strict mode and
// prints what it holds: base material groups, objects with their meshes,
// triangle materials and components, and the build. Any error or reader
// warning ends it with status 1.
// lib3mfclient --make FILE: writes the fixture package through lib3mf: a
// base material per triangle and a components object placing a mesh twice.
// lib3mfclient --time R FILE: reads FILE R times (for make bench); prints
// the median seconds and the triangles of its mesh objects.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Model/COM/NMR_DLLInterfaces.h"

using namespace NMR;

namespace {

// Returns 1 so that a caller can report and leave in one statement; main passes the value on as
// the exit status.
int failed (const char *what)
{
  std::fprintf (stderr, "lib3mfclient: %s failed\n", what);
  return 1;
}

// The name of the step in the message is the source text of the call itself, through #call. The
// return leaves the enclosing function, so this fits only functions that return an int status. The
// do and while (0) make it one statement, which lets make use it as a loop body without braces.
#define CHECK(call)                                                                                \
  do                                                                                               \
    {                                                                                              \
      if ((call) != LIB3MF_OK)                                                                     \
        return failed (#call);                                                                     \
    }                                                                                              \
  while (0)

// lib3mf's own account of a failed read or write.
int said (PLib3MFBase *from, const char *what, const char *path)
{
  // Both start with a value, and the print puts an empty string for a null text, so the message
  // can be written even if lib3mf fills in neither.
  DWORD code = 0;
  LPCSTR text = nullptr;
  lib3mf_getlasterror (from, &code, &text);
  std::fprintf (stderr, "lib3mfclient: cannot %s %s: error %u %s\n", what, path, unsigned (code),
                text ? text : "");
  return 1;
}

// Rows in file order: x axis, y axis, z axis, origin.
void puttransform (const MODELTRANSFORM &t)
{
  // The first index of m_fFields is the axis and the second the column, so the columns go out one
  // after another. A move by 10 along x, kept in m_fFields[0][3], comes out as the tenth of the
  // twelve numbers.
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 3; j++)
      std::printf (" %g", double (t.m_fFields[j][i]));
}

// Asks twice: the first call has no buffer and only fetches the length, the second fills a buffer
// one byte longer. The vector starts out zeroed, so a length of 0 still leaves a terminated, empty
// string. A result other than 0 means the failure is already reported.
int name (PLib3MFModelObjectResource *o, std::string &out)
{
  ULONG need = 0;
  CHECK (lib3mf_object_getnameutf8 (o, nullptr, 0, &need));
  std::vector<char> buf (need + 1);
  CHECK (lib3mf_object_getnameutf8 (o, buf.data (), ULONG (buf.size ()), &need));
  out = buf.data ();
  return 0;
}

// Reads the whole package and settles errors and warnings before the first line goes to stdout. A
// later call that fails still ends it with 1, after whatever was printed up to then.
int dump (const char *path)
{
  PLib3MFModel *model;
  CHECK (lib3mf_createmodel (&model));
  PLib3MFModelReader *reader;
  CHECK (lib3mf_model_queryreader (model, "3mf", &reader));
  // Has to come before the read, which is the step it governs.
  CHECK (lib3mf_reader_setstrictmodeactive (reader, true));
  // Not a CHECK, because said needs the reader to fetch lib3mf's error code and text.
  if (lib3mf_reader_readfromfileutf8 (reader, path) != LIB3MF_OK)
    return said (reader, "read", path);
  DWORD warnings = 0;
  CHECK (lib3mf_reader_getwarningcount (reader, &warnings));
  // Prints each warning before giving up, so one run shows the full list.
  for (DWORD i = 0; i < warnings; i++)
    {
      DWORD code = 0;
      char text[1024] = "";
      ULONG need = 0;
      lib3mf_reader_getwarningutf8 (reader, i, &code, text, sizeof text, &need);
      std::fprintf (stderr, "lib3mfclient: warning %u: %s\n", unsigned (code), text);
    }
  if (warnings > 0)
    return 1;

  // The iterator has to be stepped before its first element can be fetched, hence movenext in the
  // loop condition; it clears more at the end.
  PLib3MFModelResourceIterator *it;
  BOOL more;
  CHECK (lib3mf_model_getbasematerials (model, &it));
  while (lib3mf_resourceiterator_movenext (it, &more) == LIB3MF_OK && more)
    {
      PLib3MFModelResource *r;
      CHECK (lib3mf_resourceiterator_getcurrent (it, &r));
      DWORD id, count;
      CHECK (lib3mf_resource_getresourceid (r, &id));
      CHECK (lib3mf_basematerial_getcount (r, &count));
      std::printf ("basematerials %u\n", unsigned (id));
      for (DWORD k = 0; k < count; k++)
        {
          BYTE c[4];
          // Channels come in the order red, green, blue, alpha, two hex digits each: 255, 0, 0,
          // 255 prints as #FF0000FF.
          CHECK (lib3mf_basematerial_getdisplaycolor (r, k, &c[0], &c[1], &c[2], &c[3]));
          std::printf (" base #%02X%02X%02X%02X\n", c[0], c[1], c[2], c[3]);
        }
    }

  CHECK (lib3mf_model_getobjects (model, &it));
  while (lib3mf_resourceiterator_movenext (it, &more) == LIB3MF_OK && more)
    {
      PLib3MFModelResource *o;
      CHECK (lib3mf_resourceiterator_getcurrent (it, &o));
      DWORD id;
      BOOL mesh, components;
      std::string n;
      CHECK (lib3mf_resource_getresourceid (o, &id));
      CHECK (lib3mf_object_ismeshobject (o, &mesh));
      CHECK (lib3mf_object_iscomponentsobject (o, &components));
      if (name (o, n))
        return 1;
      // An object that is neither a mesh nor made of components gets this line and no details
      // below it.
      std::printf ("object %u %s '%s'\n", unsigned (id),
                   mesh         ? "mesh"
                   : components ? "components"
                                : "other",
                   n.c_str ());
      if (mesh)
        {
          DWORD nv, nt;
          CHECK (lib3mf_meshobject_getvertexcount (o, &nv));
          CHECK (lib3mf_meshobject_gettrianglecount (o, &nt));
          for (DWORD i = 0; i < nv; i++)
            {
              MODELMESHVERTEX v;
              CHECK (lib3mf_meshobject_getvertex (o, i, &v));
              std::printf (" vertex %g %g %g\n", double (v.m_fPosition[0]),
                           double (v.m_fPosition[1]), double (v.m_fPosition[2]));
            }
          // One handler serves the whole mesh and is asked by triangle index, so it is created
          // ahead of the loop and released after it.
          PLib3MFPropertyHandler *ph;
          CHECK (lib3mf_meshobject_createpropertyhandler (o, &ph));
          for (DWORD i = 0; i < nt; i++)
            {
              MODELMESHTRIANGLE t;
              CHECK (lib3mf_meshobject_gettriangle (o, i, &t));
              std::printf (" triangle %u %u %u", unsigned (t.m_nIndices[0]),
                           unsigned (t.m_nIndices[1]), unsigned (t.m_nIndices[2]));
              // A lookup that does not succeed is no error here: the line then ends after the
              // three vertex indices.
              DWORD group, index;
              // Group 0 is no material.
              if (lib3mf_propertyhandler_getbasematerial (ph, i, &group, &index) == LIB3MF_OK
                  && group != 0)
                std::printf (" material %u %u", unsigned (group), unsigned (index));
              std::printf ("\n");
            }
          lib3mf_release (ph);
        }
      else if (components)
        {
          // Components are printed as references, the child's id and its placement. They are not
          // expanded; a child's own geometry stands under its own object line.
          DWORD count;
          CHECK (lib3mf_componentsobject_getcomponentcount (o, &count));
          for (DWORD i = 0; i < count; i++)
            {
              PLib3MFModelComponent *c;
              DWORD child;
              MODELTRANSFORM t;
              CHECK (lib3mf_componentsobject_getcomponent (o, i, &c));
              CHECK (lib3mf_component_getobjectresourceid (c, &child));
              CHECK (lib3mf_component_gettransform (c, &t));
              std::printf (" component %u", unsigned (child));
              puttransform (t);
              std::printf ("\n");
              lib3mf_release (c);
            }
        }
    }

  // Build items are references too: the id of the placed object, then its transform in the same
  // order as for components.
  PLib3MFModelBuildItemIterator *items;
  CHECK (lib3mf_model_getbuilditems (model, &items));
  while (lib3mf_builditemiterator_movenext (items, &more) == LIB3MF_OK && more)
    {
      PLib3MFModelBuildItem *item;
      DWORD id;
      MODELTRANSFORM t;
      CHECK (lib3mf_builditemiterator_getcurrent (items, &item));
      CHECK (lib3mf_builditem_getobjectresourceid (item, &id));
      CHECK (lib3mf_builditem_getobjecttransform (item, &t));
      std::printf ("item %u", unsigned (id));
      puttransform (t);
      std::printf ("\n");
      lib3mf_release (item);
    }
  lib3mf_release (items);
  lib3mf_release (it);
  lib3mf_release (reader);
  lib3mf_release (model);
  return 0;
}

// Builds from the bottom up, since each step needs a handle or id from an earlier one: the
// materials before the triangles that use them, the mesh before the components, the components
// object before the build item. The writer comes last, when the model is complete.
int make (const char *path)
{
  PLib3MFModel *model;
  CHECK (lib3mf_createmodel (&model));
  PLib3MFModelBaseMaterial *group;
  CHECK (lib3mf_model_addbasematerialgroup (model, &group));
  DWORD groupid, red, blue;
  CHECK (lib3mf_resource_getresourceid (group, &groupid));
  CHECK (lib3mf_basematerial_addmaterialutf8 (group, "red", 255, 0, 0, &red));
  CHECK (lib3mf_basematerial_addmaterialutf8 (group, "blue", 0, 0, 255, &blue));

  PLib3MFModelMeshObject *mesh;
  CHECK (lib3mf_model_addmeshobject (model, &mesh));
  CHECK (lib3mf_object_setnameutf8 (mesh, "tetra"));
  MODELMESHVERTEX v[4] = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}, {{0, 0, 1}}};
  // Each face runs counter-clockwise seen from outside: 0, 2, 1 lies in the plane z = 0 and faces
  // down. Every edge is thus used once in each direction, and the tetrahedron is closed.
  MODELMESHTRIANGLE t[4] = {{{0, 2, 1}}, {{0, 1, 3}}, {{0, 3, 2}}, {{1, 2, 3}}};
  CHECK (lib3mf_meshobject_setgeometry (mesh, v, 4, t, 4));
  PLib3MFPropertyHandler *ph;
  CHECK (lib3mf_meshobject_createpropertyhandler (mesh, &ph));
  // Triangles 0 and 2 become red, 1 and 3 blue.
  for (DWORD i = 0; i < 4; i++)
    CHECK (lib3mf_propertyhandler_setbasematerial (ph, i, groupid, i % 2 ? blue : red));
  lib3mf_release (ph);
  PLib3MFDefaultPropertyHandler *dph;
  CHECK (lib3mf_object_createdefaultpropertyhandler (mesh, &dph));
  CHECK (lib3mf_defaultpropertyhandler_setbasematerial (dph, groupid, red));
  lib3mf_release (dph);

  PLib3MFModelComponentsObject *pair;
  CHECK (lib3mf_model_addcomponentsobject (model, &pair));
  CHECK (lib3mf_object_setnameutf8 (pair, "pair"));
  // All zeros first, then ones on the diagonal: the identity, for the first copy.
  MODELTRANSFORM place {};
  for (int i = 0; i < 3; i++)
    place.m_fFields[i][i] = 1;
  PLib3MFModelComponent *c;
  CHECK (lib3mf_componentsobject_addcomponent (pair, mesh, &place, &c));
  lib3mf_release (c);
  // Moves the second copy by 10 along x, clear of the first, as the tetrahedron is only 1 wide.
  place.m_fFields[0][3] = 10;
  CHECK (lib3mf_componentsobject_addcomponent (pair, mesh, &place, &c));
  lib3mf_release (c);
  PLib3MFModelBuildItem *item;
  // Only the pair goes into the build; the mesh is placed through its components.
  CHECK (lib3mf_model_addbuilditem (model, pair, nullptr, &item));
  lib3mf_release (item);

  PLib3MFModelWriter *writer;
  CHECK (lib3mf_model_querywriter (model, "3mf", &writer));
  if (lib3mf_writer_writetofileutf8 (writer, path) != LIB3MF_OK)
    return said (writer, "write", path);
  lib3mf_release (writer);
  lib3mf_release (pair);
  lib3mf_release (mesh);
  lib3mf_release (group);
  lib3mf_release (model);
  return 0;
}

// Needs runs to be at least 1, which main checks, as the median is taken from the list of times.
// Strict mode is not switched on here and warnings are not looked at, unlike in dump.
int timed (int runs, const char *path)
{
  std::vector<double> times;
  unsigned long long triangles = 0;
  for (int r = 0; r < runs; r++)
    {
      // The clock covers a full round, from creating the model to releasing it, so the triangle
      // count and the clean-up are part of the time.
      const auto t0 = std::chrono::steady_clock::now ();
      PLib3MFModel *model;
      CHECK (lib3mf_createmodel (&model));
      PLib3MFModelReader *reader;
      CHECK (lib3mf_model_queryreader (model, "3mf", &reader));
      CHECK (lib3mf_reader_readfromfileutf8 (reader, path));
      PLib3MFModelResourceIterator *it;
      BOOL more;
      // Starts again in each run, so the printed count is that of one read and not the sum over
      // all.
      triangles = 0;
      // Counts each mesh object once, however often it is placed: the package from make gives 4
      // triangles, not 8.
      CHECK (lib3mf_model_getmeshobjects (model, &it));
      while (lib3mf_resourceiterator_movenext (it, &more) == LIB3MF_OK && more)
        {
          PLib3MFModelResource *o;
          DWORD nt;
          CHECK (lib3mf_resourceiterator_getcurrent (it, &o));
          CHECK (lib3mf_meshobject_gettrianglecount (o, &nt));
          triangles += nt;
        }
      lib3mf_release (it);
      lib3mf_release (reader);
      lib3mf_release (model);
      times.push_back (
        std::chrono::duration<double> (std::chrono::steady_clock::now () - t0).count ());
    }
  // The middle of the sorted times; for an even number of runs it is the upper of the two middle
  // ones, so 4 runs give the third smallest.
  std::sort (times.begin (), times.end ());
  std::printf ("%.4f %llu\n", times[times.size () / 2], triangles);
  return 0;
}

}

int main (int argc, char **argv)
{
  if (argc == 3 && std::strcmp (argv[1], "--make") == 0)
    return make (argv[2]);
  // A count that is 0, negative or not a number fails the test and, with four arguments, ends at
  // the usage text. Its status 2 tells a wrong call from a failed run, which gives 1.
  if (argc == 4 && std::strcmp (argv[1], "--time") == 0 && std::atoi (argv[2]) > 0)
    return timed (std::atoi (argv[2]), argv[3]);
  if (argc != 2)
    {
      std::fprintf (stderr, "usage: lib3mfclient FILE | --make FILE | --time RUNS FILE\n");
      return 2;
    }
  return dump (argv[1]);
}
