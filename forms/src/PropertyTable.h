#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Geometry.h"
#include "PropertyValues.h"
#include "forms/Component.h"
#include "forms/FormDescription.h"

namespace forms::detail {

// A class's published properties by their names in a description; its table
// starts from its base's (TLabel's from ControlProperties()), each said once.
class TPropertyTable {
 public:
  explicit TPropertyTable(const TPropertyTable* base = nullptr) : base_(base) {}

  // `set(Object&, const TPropertyValue&)` throws EPropertyValueError for a
  // value that does not suit; what the table sets is always an Object.
  template <class Object, class Setter>
  TPropertyTable&& Add(std::string name, Setter set) && {
    entries_.push_back({std::move(name), [set](TComponent& object, const TPropertyValue& value) {
                          set(static_cast<Object&>(object), value);
                        }});
    return std::move(*this);
  }

  // False when neither the class nor a base of it has a property `name`.
  bool Set(TComponent& object, std::string_view name, const TPropertyValue& value) const {
    for (const TPropertyTable* table = this; table != nullptr; table = table->base_) {
      for (const TEntry& entry : table->entries_) {
        if (entry.Name == name) {
          entry.Set(object, value);
          return true;
        }
      }
    }
    return false;
  }

 private:
  struct TEntry {
    std::string Name;
    std::function<void(TComponent&, const TPropertyValue&)> Set;
  };

  const TPropertyTable* base_;
  std::vector<TEntry> entries_;
};

// Left, Top, Width and Height, for forms and controls alike: each held to
// the coordinate range, sizes to at least `smallestSize`. `bounds(object)`
// gives the rectangle the description has set so far.
template <class Object, class Bounds>
TPropertyTable&& AddBoundsProperties(TPropertyTable&& table, int smallestSize, Bounds bounds) {
  const auto add = [&](const char* name, TRectPart part, int least) {
    std::move(table).template Add<Object>(
        name, [bounds, part, least](Object& object, const TPropertyValue& value) {
          TRect rect = bounds(object);
          rect.*part = IntegerInRange(value, least, kGreatestCoordinate);
          object.SetBounds(rect.Left, rect.Top, rect.Width, rect.Height);
        });
  };
  add("Left", &TRect::Left, kLeastCoordinate);
  add("Top", &TRect::Top, kLeastCoordinate);
  add("Width", &TRect::Width, smallestSize);
  add("Height", &TRect::Height, smallestSize);
  return std::move(table);
}

// Caption and the font's parts, for forms and controls alike.
template <class Object>
TPropertyTable&& AddTextProperties(TPropertyTable&& table) {
  std::move(table).template Add<Object>("Caption", [](Object& object, const TPropertyValue& value) {
    object.SetCaption(value.AsString());
  });
  for (const TFontPart& part : kFontParts) {
    std::move(table).template Add<Object>(
        "Font." + std::string(part.Name),
        [set = part.Set](Object& object, const TPropertyValue& value) {
          TFont font = object.Font();
          set(font, value);
          object.SetFont(font);
        });
  }
  return std::move(table);
}

}  // namespace forms::detail
