#pragma once
// Reading helpers shared by the skeleton and frame-animation files: typed members with errors that name the
// file, the record and the field.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonData.h"

namespace engine::anim::detail {

using Json = nlohmann::ordered_json;

inline constexpr const char* kFix = "fix the file, or regenerate it with tools/skelgen/skelgen.py";

// Thrown inside the parsers only; they turn it into an error message.
struct ParseError {
  std::string message;
};

[[noreturn]] void Fail(const std::string& source, const std::string& record, const std::string& field,
                       const std::string& what);

struct Reader {
  const std::string& source;

  float Number(const Json& obj, const std::string& record, const char* field, float fallback,
               bool required = false) const;
  Vec2 Pair(const Json& obj, const std::string& record, const char* field, Vec2 fallback,
            bool required = false) const;
  Color Colour(const Json& obj, const std::string& record, const char* field, Color fallback,
               bool required = false) const;
  std::string Text(const Json& obj, const std::string& record, const char* field, bool required) const;
  const Json& Member(const Json& obj, const std::string& record, const char* field, bool (Json::*is)() const,
                     const char* kind) const;
};

// The keys of `timeline` (its property already set) from a JSON list.
void ReadKeys(const Reader& r, const Json& keys, const std::string& record, Timeline& timeline);

}  // namespace engine::anim::detail
