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

// The published properties of one class, by the names a form description
// gives them. A class's table starts from its base's, so a subclass
// inherits every property and adds its own, declared once each:
//
//   static const TPropertyTable table =
//       TPropertyTable(&ControlProperties())
//           .Add<TLabel>("AutoSize", [](TLabel& label, const TPropertyValue& value) {
//             label.SetAutoSize(value.AsBoolean());
//           });
class TPropertyTable {
 public:
  explicit TPropertyTable(const TPropertyTable* base = nullptr) : base_(base) {}

  // `set(Object&, const TPropertyValue&)` throws EPropertyValueError for a
  // value that does not suit the property. The table is only ever asked to
  // set properties of Object and classes derived from it.
  template <class Object, class Setter>
  TPropertyTable&& Add(std::string name, Setter set) && {
    entries_.push_back({std::move(name), [set](TComponent& object, const TPropertyValue& value) {
                          set(static_cast<Object&>(object), value);
                        }});
    return std::move(*this);
  }

  // Sets `name` on `object`; false when neither the class nor a base of it
  // has a property of that name.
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

// The properties that forms and controls share, said once for both.

// Left, Top, Width and Height, with the edges kept in the coordinate range
// and sizes of at least `smallestSize`. `bounds(object)` gives the rectangle
// the description has set so far.
template <class Object, class Bounds>
TPropertyTable&& AddBoundsProperties(TPropertyTable&& table, int smallestSize, Bounds bounds) {
  const auto set = [bounds](Object& object, auto change) {
    TRect rect = bounds(object);
    change(rect);
    RequireEdgesInRange(rect.Left, rect.Top, rect.Width, rect.Height);
    object.SetBounds(rect.Left, rect.Top, rect.Width, rect.Height);
  };
  const auto size = [smallestSize](const TPropertyValue& value, const char* what) {
    const int number = value.AsInteger();
    if (number < smallestSize) {
      throw EPropertyValueError(std::string(what) + (smallestSize > 0 ? " must be greater than 0"
                                                                      : " must not be negative"));
    }
    return number;
  };
  return std::move(table)
      .template Add<Object>("Left",
                            [set](Object& object, const TPropertyValue& value) {
                              set(object, [&](TRect& rect) { rect.Left = value.AsInteger(); });
                            })
      .template Add<Object>("Top",
                            [set](Object& object, const TPropertyValue& value) {
                              set(object, [&](TRect& rect) { rect.Top = value.AsInteger(); });
                            })
      .template Add<Object>("Width",
                            [set, size](Object& object, const TPropertyValue& value) {
                              set(object,
                                  [&](TRect& rect) { rect.Width = size(value, "a width"); });
                            })
      .template Add<Object>("Height", [set, size](Object& object, const TPropertyValue& value) {
        set(object, [&](TRect& rect) { rect.Height = size(value, "a height"); });
      });
}

// Caption and the font's parts (Font.Name, Font.Height, Font.Charset,
// Font.Color, Font.Style).
template <class Object>
TPropertyTable&& AddTextProperties(TPropertyTable&& table) {
  std::move(table).template Add<Object>("Caption", [](Object& object, const TPropertyValue& value) {
    object.SetCaption(value.AsString());
  });
  for (const std::string_view part : kFontProperties) {
    std::move(table).template Add<Object>("Font." + std::string(part),
                                          [part](Object& object, const TPropertyValue& value) {
                                            TFont font = object.Font();
                                            SetFontProperty(font, part, value);
                                            object.SetFont(font);
                                          });
  }
  return std::move(table);
}

}  // namespace forms::detail
