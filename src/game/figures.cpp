#include "game/figures.hpp"

#include <utility>

namespace dm::game {

std::uint32_t name_hash(std::string_view name) {
  std::uint32_t h = 0;
  for (const char c : name) h = h * 31u + static_cast<std::uint8_t>(c);
  return h;
}

FigureName::FigureName(std::string text) {
  const std::uint32_t hash = name_hash(text);
  shared_ = std::make_shared<const Shared>(Shared{std::move(text), hash});
}

}  // namespace dm::game
