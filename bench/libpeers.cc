// libpeers: the peer libraries make bench times in-process, as ours is, so
// that no side pays for a process start. Each mode prints the processor
// seconds of the first call in the process and the median of W warm ones.
// libpeers assimp FILE W [weld]
//     assimp's import with no post-processing, or with weld: normals
//     dropped and then identical vertices joined, a weld by position
// libpeers assimpcount FILE [weld]
//     the vertices and faces that import gives, for the labels
// libpeers read3mf FILE W
//     lib3mf's reader, then every mesh object's vertices and triangles
//     copied out, as "read" returns them
// libpeers write3mf MESH OUT W
//     MESH (any file assimp reads, untimed) written by lib3mf as one mesh
//     object with three base materials, triangle i taking material i mod 3
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <assimp/cimport.h>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "Model/COM/NMR_DLLInterfaces.h"

#include "measure.h"

namespace {

const aiScene *import (const char *file, bool weld)
{
  if (! weld)
    return aiImportFile (file, 0);
  aiPropertyStore *props = aiCreatePropertyStore ();
  aiSetImportPropertyInteger (props, AI_CONFIG_PP_RVC_FLAGS, aiComponent_NORMALS);
  const aiScene *s = aiImportFileExWithProperties (
    file, aiProcess_RemoveComponent | aiProcess_JoinIdenticalVertices, nullptr, props);
  aiReleasePropertyStore (props);
  return s;
}

int assimp (const char *file, int warm, bool weld)
{
  return firstwarm (warm,
                    [&] () {
                      const aiScene *s = import (file, weld);
                      if (! s)
                        return false;
                      aiReleaseImport (s);
                      return true;
                    })
           ? 0
           : 1;
}

int assimpcount (const char *file, bool weld)
{
  const aiScene *s = import (file, weld);
  if (! s)
    return 1;
  unsigned long v = 0, f = 0;
  for (unsigned i = 0; i < s->mNumMeshes; i++)
    {
      v += s->mMeshes[i]->mNumVertices;
      f += s->mMeshes[i]->mNumFaces;
    }
  aiReleaseImport (s);
  std::printf ("%lu %lu\n", v, f);
  return 0;
}

using namespace NMR;

int read3mf (const char *file, int warm)
{
  std::vector<MODELMESHVERTEX> v;
  std::vector<MODELMESHTRIANGLE> t;
  return firstwarm (
           warm,
           [&] () {
             PLib3MFModel *model;
             PLib3MFModelReader *reader;
             if (lib3mf_createmodel (&model) != LIB3MF_OK)
               return false;
             bool ok = lib3mf_model_queryreader (model, "3mf", &reader) == LIB3MF_OK;
             ok = ok && lib3mf_reader_readfromfileutf8 (reader, file) == LIB3MF_OK;
             PLib3MFModelResourceIterator *it;
             BOOL more;
             if (ok && lib3mf_model_getmeshobjects (model, &it) == LIB3MF_OK)
               {
                 while (lib3mf_resourceiterator_movenext (it, &more) == LIB3MF_OK && more)
                   {
                     PLib3MFModelResource *o;
                     DWORD nv = 0, nt = 0;
                     lib3mf_resourceiterator_getcurrent (it, &o);
                     lib3mf_meshobject_getvertexcount (o, &nv);
                     lib3mf_meshobject_gettrianglecount (o, &nt);
                     v.resize (nv);
                     t.resize (nt);
                     ok = ok
                          && lib3mf_meshobject_getvertices (o, v.data (), nv, nullptr) == LIB3MF_OK
                          && lib3mf_meshobject_gettriangleindices (o, t.data (), nt, nullptr)
                               == LIB3MF_OK;
                     lib3mf_release (o);
                   }
                 lib3mf_release (it);
               }
             lib3mf_release (reader);
             lib3mf_release (model);
             return ok && ! t.empty ();
           })
           ? 0
           : 1;
}

int write3mf (const char *mesh, const char *out, int warm)
{
  const aiScene *s = aiImportFile (mesh, 0);
  if (! s || s->mNumMeshes != 1)
    return 1;
  const aiMesh *m = s->mMeshes[0];
  std::vector<MODELMESHVERTEX> v (m->mNumVertices);
  for (unsigned i = 0; i < m->mNumVertices; i++)
    v[i] = {{m->mVertices[i].x, m->mVertices[i].y, m->mVertices[i].z}};
  std::vector<MODELMESHTRIANGLE> t (m->mNumFaces);
  for (unsigned i = 0; i < m->mNumFaces; i++)
    for (int k = 0; k < 3; k++)
      t[i].m_nIndices[k] = m->mFaces[i].mIndices[k];
  aiReleaseImport (s);
  return firstwarm (
           warm,
           [&] () {
             PLib3MFModel *model;
             if (lib3mf_createmodel (&model) != LIB3MF_OK)
               return false;
             PLib3MFModelBaseMaterial *group = nullptr;
             PLib3MFModelMeshObject *obj = nullptr;
             PLib3MFPropertyHandler *ph = nullptr;
             PLib3MFModelBuildItem *item = nullptr;
             PLib3MFModelWriter *writer = nullptr;
             PLib3MFDefaultPropertyHandler *dph = nullptr;
             DWORD gid, mat[3];
             // Each step in turn; the first that fails names itself.
             const char *step = "basematerialgroup";
             bool ok = lib3mf_model_addbasematerialgroup (model, &group) == LIB3MF_OK
                       && lib3mf_resource_getresourceid (group, &gid) == LIB3MF_OK;
             const char *names[3] = {"red", "green", "blue"};
             for (int k = 0; ok && k < 3; k++)
               ok =
                 lib3mf_basematerial_addmaterialutf8 (group, names[k], k == 0 ? 255 : 0,
                                                      k == 1 ? 255 : 0, k == 2 ? 255 : 0, &mat[k])
                 == LIB3MF_OK;
             if (ok)
               step = "mesh object";
             ok = ok && lib3mf_model_addmeshobject (model, &obj) == LIB3MF_OK
                  && lib3mf_object_setnameutf8 (obj, "torus") == LIB3MF_OK
                  && lib3mf_meshobject_setgeometry (obj, v.data (), v.size (), t.data (), t.size ())
                       == LIB3MF_OK
                  && lib3mf_meshobject_createpropertyhandler (obj, &ph) == LIB3MF_OK;
             if (ok)
               step = "materials";
             for (DWORD i = 0; ok && i < t.size (); i++)
               ok = lib3mf_propertyhandler_setbasematerial (ph, i, gid, mat[i % 3]) == LIB3MF_OK;
             // lib3mf refuses triangle materials without the object's own.
             ok = ok && lib3mf_object_createdefaultpropertyhandler (obj, &dph) == LIB3MF_OK
                  && lib3mf_defaultpropertyhandler_setbasematerial (dph, gid, mat[0]) == LIB3MF_OK;
             if (ok)
               step = "build item";
             ok = ok && lib3mf_model_addbuilditem (model, obj, nullptr, &item) == LIB3MF_OK;
             if (ok)
               step = "write";
             ok = ok && lib3mf_model_querywriter (model, "3mf", &writer) == LIB3MF_OK
                  && lib3mf_writer_writetofileutf8 (writer, out) == LIB3MF_OK;
             if (! ok)
               {
                 DWORD code = 0;
                 LPCSTR text = nullptr;
                 lib3mf_getlasterror (writer, &code, &text);
                 std::fprintf (stderr, "libpeers: lib3mf failed at the %s: %u %s\n", step,
                               unsigned (code), text ? text : "");
               }
             // What was made is released whether or not a later step failed.
             for (PLib3MFBase *p : {writer, dph, item, ph, obj, group})
               if (p)
                 lib3mf_release (p);
             lib3mf_release (model);
             return ok;
           })
           ? 0
           : 1;
}

}

int main (int argc, char **argv)
{
  const std::string what = argc > 1 ? argv[1] : "";
  const bool weld = argc > 4 && std::strcmp (argv[argc - 1], "weld") == 0;
  if (what == "assimp" && (argc == 4 || argc == 5))
    return assimp (argv[2], std::atoi (argv[3]), weld);
  if (what == "assimpcount" && (argc == 3 || argc == 4))
    return assimpcount (argv[2], argc == 4 && std::strcmp (argv[3], "weld") == 0);
  if (what == "read3mf" && argc == 4)
    return read3mf (argv[2], std::atoi (argv[3]));
  if (what == "write3mf" && argc == 5)
    return write3mf (argv[2], argv[3], std::atoi (argv[4]));
  std::fprintf (stderr, "usage: libpeers assimp FILE W [weld] | assimpcount FILE [weld] | "
                        "read3mf FILE W | write3mf MESH OUT W\n");
  return 2;
}
