#pragma once
// Reads the JSON text of a scene or prefab file into a Json value: the very value the JSON
// library's own parser makes of it (the same kinds of numbers, the last of a repeated name
// winning), in about half its time and with fewer allocations. It takes only text the library
// takes too; on anything else it stops and says so, and the caller hands the text to the
// library, whose error message names the fault.
#include <nlohmann/json.hpp>
#include <string>

namespace ks {

using Json = nlohmann::json;

/// `text` read as one JSON document into `out`; false when it is not one the library would
/// read as written, or when arrays and objects lie more than `maxDepth` deep (`out` is then
/// left in no particular state). `dollarName` is set when the name of a member starts, as
/// written, with '$' or with an escape (which may stand for one).
bool readJsonText(const std::string& text, int maxDepth, Json& out, bool& dollarName);

/// Lets go of what `j` holds from the leaves up, `maxDepth` levels down (the library takes
/// what lies deeper). The library's own way first moves every value of a tree onto a list of
/// its own; this frees the same memory without the moves. `j` is left an empty container.
void dropJson(Json& j, int maxDepth);

}  // namespace ks
