#include "engine/LoadContext.h"

#include "engine/Entity.h"

namespace ks {

static std::string describe(const std::string& file, const std::string& path,
                            const std::string& field, const std::string& message) {
  std::string s = file + ": object '" + (path.empty() ? "/" : path) + "'";
  if (!field.empty()) s += ", field '" + field + "'";
  return s + ": " + message;
}

LoadError::LoadError(std::string f, std::string p, std::string fld, std::string m)
    : std::runtime_error(describe(f, p, fld, m)),
      file(std::move(f)),
      objectPath(std::move(p)),
      field(std::move(fld)),
      message(std::move(m)) {}

void LoadContext::fail(const std::string& field, const std::string& message) {
  errors_.emplace_back(file_, current_ ? current_->path() : std::string(), field, message);
}

void LoadContext::resolveLater(const std::string& field, const std::string& path, Resolver apply) {
  pending_.push_back({current_, file_, field, path, std::move(apply)});
}

void LoadContext::resolveAll(const std::function<Entity*(const std::string&)>& findAbsolute) {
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
      errors_.emplace_back(p.file, p.from ? p.from->path() : std::string(), p.field, problem);
  }
  pending_.clear();
}

void LoadContext::throwIfFailed() const {
  if (!errors_.empty()) throw errors_.front();
}

}  // namespace ks
