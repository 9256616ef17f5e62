// 3MF model texts the package tests build their cases from: the model part,
// objects, a one-triangle mesh and chains of nested components.
#pragma once

#include <string>

// unit is empty or " unit='NAME'".
inline std::string model (const std::string &resources, const std::string &build,
                          const std::string &unit = "")
{
  return "<?xml version='1.0'?><model xmlns='x'" + unit + "><resources>" + resources
         + "</resources><build>" + build + "</build></model>";
}

// A mesh of the corners (0, 0, 0), (1, 0, 0) and (0, 1, 0) and the
// triangle tags given.
inline std::string trimesh (const std::string &triangles)
{
  return "<mesh><vertices><vertex x='0' y='0' z='0'/><vertex x='1' y='0' z='0'/>"
         "<vertex x='0' y='1' z='0'/></vertices><triangles>"
         + triangles + "</triangles></mesh>";
}

inline const std::string tri = trimesh ("<triangle v1='0' v2='1' v3='2'/>");

// tri with the first from in it replaced by to.
inline std::string edited (const std::string &from, const std::string &to)
{
  return std::string (tri).replace (tri.find (from), from.size (), to);
}

inline std::string obj (int id, const std::string &body, const std::string &more = "")
{
  return "<object id='" + std::to_string (id) + "'" + more + ">" + body + "</object>";
}

// Object k + 1 places object k copies times; object 0 holds leaf, the item
// places object levels.
inline std::string chain (int levels, int copies, const std::string &leaf)
{
  std::string r = obj (0, leaf);
  for (int k = 1; k <= levels; k++)
    {
      std::string c;
      for (int i = 0; i < copies; i++)
        c += "<component objectid='" + std::to_string (k - 1) + "'/>";
      r += obj (k, "<components>" + c + "</components>");
    }
  return model (r, "<item objectid='" + std::to_string (levels) + "'/>");
}
