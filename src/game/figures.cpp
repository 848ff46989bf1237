/*
 * Makes names that carry their hashes with them: a copied text goes into one shared block with its
 * 64-bit hash and its measure, while a lasting name only views its text and has its 64-bit hash
 * worked out on each call.
 */
#include "game/figures.hpp"

#include <atomic>
#include <utility>

#include "game/content/content_hash.hpp"

namespace dm::game {

std::uint32_t name_hash(std::string_view name) {
  std::uint32_t h = 0;
  // The cast gives bytes above 127 the same value whether char is signed or not; "ab" gives 97 *
  // 31 + 98 = 3105.
  for (const char c : name) h = h * 31u + static_cast<std::uint8_t>(c);
  return h;
}

namespace {

std::atomic<NameMeasurer> name_measurer{nullptr};

}  // namespace

void measure_names_with(NameMeasurer measurer) { name_measurer.store(measurer, std::memory_order_release); }

FigureName::FigureName(std::string text) : hash_(name_hash(text)) {
  auto shared = std::make_shared<Shared>();
  shared->text = std::move(text);
  shared->fnv1a = fnv1a_64(shared->text);
  if (const NameMeasurer measurer = name_measurer.load(std::memory_order_acquire)) shared->measure = measurer(shared->text);
  shared_ = std::move(shared);
}

std::uint64_t FigureName::fnv1a_hash() const { return shared_ ? shared_->fnv1a : fnv1a_64(lasting_); }

FigureName FigureName::lasting(std::string_view text) {
  FigureName name;
  name.lasting_ = text;
  name.hash_ = name_hash(text);
  return name;
}

}  // namespace dm::game
