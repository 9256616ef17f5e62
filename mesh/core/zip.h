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

// The entries of the archive in [p, p + n) by name; a later entry of the same
// name wins. Every refusal calls bad, which must not return.
parts readzip (const char *p, std::size_t n, const std::function<void ()> &bad);

// The archive holding the list's entries in order. limit is the largest
// value a 32-bit field may carry; only tests lower it.
std::string writezip (const std::vector<std::pair<std::string, std::string>> &list,
                      const std::string &caller, std::uint64_t limit = 0xFFFFFFFFu);

}
