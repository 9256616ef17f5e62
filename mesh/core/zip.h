// The ZIP container of 3MF packages: stored and deflated entries read, in
// the 32-bit form and the 64-bit one; deflated entries written, in the
// 32-bit form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mesh {

using parts = std::map<std::string, std::string>;

// An entry of an archive: where its data starts in the file, its method
// (0 stored, 8 deflated), its packed and unpacked sizes.
struct zipentry
{
  std::string name;
  std::uint32_t method = 0;
  std::uint64_t c = 0, u = 0, start = 0;
};

// The entries of the archive in [p, p + n) in the central directory's
// order, every check made but those of the deflate streams. Every refusal
// calls bad, which must not return.
std::vector<zipentry> zipentries (const char *p, std::size_t n, const std::function<void ()> &bad);

// The content of entry e of the archive at p, whole or piece by piece as
// it is inflated; false when its stream is broken or not of its size.
bool zipcontent (const char *p, const zipentry &e, std::string &out);
bool zippieces (const char *p, const zipentry &e,
                const std::function<void (const char *, std::size_t)> &piece);

// The entries of the archive in [p, p + n) by name; a later entry of the same
// name wins. Every refusal calls bad, which must not return.
parts readzip (const char *p, std::size_t n, const std::function<void ()> &bad);

// The archive holding the list's entries in order. limit is the largest
// value a 32-bit field may carry; only tests lower it.
std::string writezip (const std::vector<std::pair<std::string, std::string>> &list,
                      const std::string &caller, std::uint64_t limit = 0xFFFFFFFFu);

}
