// Assembly trees: STEP files as parallel cells of parts and assemblies.
#include <octave/uint8NDArray.h>

#include "assembly.h"
#include "commands.h"
#include "finite.h"
#include "shapevalue.h"
#include "stepcommands.h"

namespace {

// Builds a 1 by n cell, keeping the order of the list, so entry k of each output cell belongs to
// node k. An empty list gives a 1 by 0 cell.
Cell rowcell (const std::vector<octave_value> &list)
{
  Cell c (1, list.size ());
  for (std::size_t i = 0; i < list.size (); i++)
    c (i) = list[i];
  return c;
}

// The cells as nodes, refused where they would make the writer read past
// an array or refer to a node not yet made.
std::vector<solid::treenode> tonodes (const Cell &names, const Cell &shapes, const Cell &colours,
                                      const Cell &solidnames, const Cell &tables,
                                      const Cell &compnames, const std::string &caller)
{
  // The names cell sets the number of nodes; the other five cells are measured against it.
  const octave_idx_type n = names.numel ();
  if (n == 0)
    callererror (caller, "an assembly needs at least one node.");
  // Checked before the loop, because the loop reads entry k of these cells without looking at
  // their lengths again.
  for (const Cell *c : {&shapes, &colours, &solidnames, &tables, &compnames})
    if (c->numel () != n)
      callererror (caller, "the assembly cells must hold one entry per node.");
  std::vector<solid::treenode> nodes (n);
  for (octave_idx_type k = 0; k < n; k++)
    {
      solid::treenode &node = nodes[k];
      node.name = names (k).string_value ();
      // There is no separate flag for the kind of node: an empty shape entry means an assembly,
      // anything else is decoded as a part. For a part the table and component names are not read.
      node.assembly = shapes (k).isempty ();
      if (! node.assembly)
        {
          node.part.shape = toshape (shapes (k), caller);
          node.part.colours = tocolours (colours (k), caller);
          node.part.names = tonames (solidnames (k));
          continue;
        }
      // A table without rows passes whatever its width, so an assembly with no components may give
      // a plain empty matrix. Columns past the thirteenth are ignored.
      const Matrix t = tables (k).matrix_value ();
      if (t.rows () > 0 && t.cols () < 13)
        callererror (caller, "a component table needs 13 columns.");
      // An empty entry of any type counts as no names, so it need not be a cell. It then fits only
      // a table without rows.
      const Cell cn = compnames (k).isempty () ? Cell () : compnames (k).cell_value ();
      if (cn.numel () != t.rows ())
        callererror (caller, "node %ld needs one component name per component.", long (k + 1));
      for (octave_idx_type r = 0; r < t.rows (); r++)
        {
          solid::comprow row;
          for (int c = 0; c < 13; c++)
            {
              row[c] = t (r, c);
              if (c >= 1 && c <= 3)  // the offset; unitdir refuses the axes
                solid::finite ({row[c]}, caller, "component positions");
            }
          // k counts from zero and node numbers from one, so k is also the number of the last node
          // already made. For the third node k is 2, and a component may place node 1 or 2; 2.7 is
          // cut to 2, while 3 is refused. The first node can place nothing. Since children come
          // earlier, no node can contain itself. The test is written as a negation so that NaN,
          // which fails both comparisons, is refused too.
          const double child = std::trunc (row[0]);
          if (! (child >= 1 && child <= k))
            callererror (caller, "component %ld of node %ld places a node not made before it.",
                         long (r + 1), long (k + 1));
          // Stores the whole number that was tested, not the raw table value.
          row[0] = child;
          node.table.push_back (row);
          node.compnames.push_back (cn (r).string_value ());
        }
    }
  return nodes;
}

}

namespace cmd {

// Takes the file name at position 2, then names, shapes, colours, solid names, tables and
// component names. The nodes are converted and checked in full before the writer is called, so a
// bad cell stops the command first. Returns an empty list.
octave_value_list writeassembly (const arglist &a, const std::string &caller)
{
  const std::string file = a (2).string_value ();
  const std::vector<solid::treenode> nodes =
    tonodes (a (3).cell_value (), a (4).cell_value (), a (5).cell_value (), a (6).cell_value (),
             a (7).cell_value (), a (8).cell_value (), caller);
  solid::writeassembly (nodes, file, caller);
  return octave_value_list ();
}

octave_value_list readassembly (const arglist &a, const std::string &caller)
{
  const std::string file = a (2).string_value ();
  const std::string name = a (3).string_value ();
  const std::vector<solid::treenode> nodes = solid::readassembly (file, name, caller, warnnow);
  std::vector<octave_value> names, shapes, colours, tables, compnames, solidnames;
  // Each pass adds exactly one entry to each of the six lists, whichever branch it takes; that
  // keeps the cells parallel.
  for (const solid::treenode &n : nodes)
    {
      names.push_back (n.name);
      if (! n.assembly)
        {
          shapes.push_back (todata (n.part.shape));
          colours.push_back (fromcolours (n.part));
          solidnames.push_back (fromnames (n.part));
          tables.push_back (Matrix ());
          compnames.push_back (Cell ());
          continue;
        }
      // The empty byte array marks the node as an assembly, which is what tonodes looks for when
      // the cells are written back.
      shapes.push_back (uint8NDArray (dim_vector (0, 0)));
      colours.push_back (Matrix ());
      solidnames.push_back (Cell ());
      // An assembly without components gets a 0 by 13 table and a 1 by 0 name cell, which tonodes
      // accepts as a match.
      Matrix t (n.table.size (), 13);
      Cell cn (1, n.compnames.size ());
      for (std::size_t r = 0; r < n.table.size (); r++)
        {
          for (int c = 0; c < 13; c++)
            t (r, c) = n.table[r][c];
          cn (r) = n.compnames[r];
        }
      tables.push_back (t);
      compnames.push_back (cn);
    }
  // Solid names come last here, whereas writeassembly takes them before the tables, so the cells
  // cannot be passed back in the same order.
  Cell out (1, 6);
  out (0) = rowcell (names);
  out (1) = rowcell (shapes);
  out (2) = rowcell (colours);
  out (3) = rowcell (tables);
  out (4) = rowcell (compnames);
  out (5) = rowcell (solidnames);
  return ovl (out);
}

}
