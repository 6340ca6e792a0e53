// The form's published properties, by the names its description gives
// them.

#include <string>

#include "PropertyTable.h"
#include "PropertyValues.h"
#include "forms/Form.h"
#include "forms/FormDescription.h"

bool TForm::SetPublishedProperty(std::string_view name, const TPropertyValue& value) {
  return FormProperties().Set(*this, name, value);
}

const forms::detail::TPropertyTable& TForm::FormProperties() {
  using forms::detail::TPropertyTable;
  const auto positive = [](const TPropertyValue& value, const char* what) {
    const int number = value.AsInteger();
    if (number <= 0) {
      throw EPropertyValueError(std::string(what) + " must be greater than 0");
    }
    return number;
  };
  static const TPropertyTable table =
      forms::detail::AddTextProperties<TForm>(
          forms::detail::AddBoundsProperties<TForm>(
              TPropertyTable(), 1,
              [](const TForm& form) {
                return forms::detail::TRect{form.left_, form.top_, form.width_, form.height_};
              }))
          .Add<TForm>("Color",
                      [](TForm& form, const TPropertyValue& value) {
                        form.SetColor(forms::detail::ColorFromValue(value));
                      })
          .Add<TForm>(
              "Scaled",
              [](TForm& form, const TPropertyValue& value) { form.scaled_ = value.AsBoolean(); })
          // The order of a creation event against construction; this layer
          // runs no creation events, so there is nothing for it to order.
          .Add<TForm>("OldCreateOrder",
                      [](TForm&, const TPropertyValue& value) { (void)value.AsBoolean(); })
          .Add<TForm>("PixelsPerInch",
                      [positive](TForm& form, const TPropertyValue& value) {
                        form.pixelsPerInch_ = positive(value, "PixelsPerInch");
                      })
          .Add<TForm>("TextHeight", [positive](TForm& form, const TPropertyValue& value) {
            form.textHeight_ = positive(value, "TextHeight");
          });
  return table;
}
