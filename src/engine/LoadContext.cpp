/*
 * Gathers the problems of a load and settles object paths after the tree is built. Loaders call
 * fail() and resolveLater() for the object last passed to enter(); resolveAll() then runs the
 * waiting callbacks, and throwIfFailed() comes last so that it sees their problems too.
 */
#include "engine/LoadContext.h"

#include "engine/Entity.h"

namespace ks {

static std::string describe(const std::string& file, const std::string& path,
                            const std::string& field, const std::string& message,
                            const std::string& includedBy) {
  std::string s = file + ": object '" + (path.empty() ? "/" : path) + "'";
  if (!field.empty()) s += ", field '" + field + "'";
  s += ": " + message;
  if (!includedBy.empty()) s += " (" + file + " is included by " + includedBy + ")";
  // Names and values come from the data: a line break in one must not split the report.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  return s;
}

// The base class is initialised before the members, so describe() reads the strings before they
// are moved from.
LoadError::LoadError(std::string f, std::string p, std::string fld, std::string m, std::string by)
    : std::runtime_error(describe(f, p, fld, m, by)),
      file(std::move(f)),
      objectPath(std::move(p)),
      field(std::move(fld)),
      message(std::move(m)),
      includedBy(std::move(by)) {}

void LoadContext::fail(const std::string& field, const std::string& message) {
  errors_.emplace_back(file_, current_ ? current_->path() : std::string(), field, message,
                       includedBy_);
}

void LoadContext::resolveLater(const std::string& field, const std::string& path, Resolver apply) {
  // Object and file names are stored with the request, because enter() will have moved on by the
  // time it is resolved.
  pending_.push_back({current_, file_, includedBy_, field, path, std::move(apply)});
}

void LoadContext::resolveAll(const std::function<Entity*(const std::string&)>& findAbsolute) {
  // A callback must not call resolveLater(): growing `pending_` would invalidate this loop.
  for (auto& p : pending_) {
    Entity* target = nullptr;
    if (!p.path.empty() && p.path[0] == '/') {
      target = findAbsolute(p.path);
    } else if (p.from) {
      target = p.from->findChild(p.path);
    }
    std::string problem;
    if (!target) {
      problem = "no object at path '" + p.path + "'";
    } else {
      problem = p.apply(*target);
    }
    if (!problem.empty())
      errors_.emplace_back(p.file, p.from ? p.from->path() : std::string(), p.field, problem,
                           p.includedBy);
  }
  pending_.clear();
}

void LoadContext::throwIfFailed() const {
  // Only the first problem is thrown; errors() has them all.
  if (!errors_.empty()) throw errors_.front();
}

}  // namespace ks
