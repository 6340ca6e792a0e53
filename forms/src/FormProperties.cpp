/*
 * Sets a form's properties by the names a description gives them. One table, built at the first
 * call and shared by every form, maps each name to a setter. It has no base table, so a name
 * missing from it makes SetPublishedProperty return false, while a value that does not suit throws
 * EPropertyValueError.
 */
#include "PropertyTable.h"
#include "PropertyValues.h"
#include "ScaleRange.h"
#include "forms/Form.h"
#include "forms/FormDescription.h"

namespace {

// A form designed at a density that no form is drawn at would scale its
// fonts, and with them its controls, past any screen's.
constexpr int kLeastDensity =
    static_cast<int>(forms::detail::kLeastScale * forms::detail::kLogicalPixelsPerInch);
constexpr int kGreatestDensity =
    static_cast<int>(forms::detail::kGreatestScale * forms::detail::kLogicalPixelsPerInch);

}  // namespace

bool TForm::SetPublishedProperty(std::string_view name, const TPropertyValue& value) {
  return FormProperties().Set(*this, name, value);
}

const forms::detail::TPropertyTable& TForm::FormProperties() {
  using forms::detail::TPropertyTable;
  // Built from the inside out: bounds first, with 1 as the least Width and Height, then caption
  // and font, then the names added below.
  static const TPropertyTable table =
      forms::detail::AddTextProperties<TForm>(
          forms::detail::AddBoundsProperties<TForm>(
              TPropertyTable(), 1,
              [](const TForm& form) {
                // The setter of Left, say, replaces one number of this rectangle and hands all
                // four to SetBounds.
                return forms::detail::TRect{form.left_, form.top_, form.width_, form.height_};
              }))
          .Add<TForm>("Color",
                      [](TForm& form, const TPropertyValue& value) {
                        form.SetColor(forms::detail::ColorFromValue(value));
                      })
          // Orders a creation event against construction; this layer runs none.
          .Add<TForm>("OldCreateOrder",
                      [](TForm&, const TPropertyValue& value) { (void)value.AsBoolean(); })
          .Add<TForm>("PixelsPerInch",
                      [](TForm& form, const TPropertyValue& value) {
                        // Only stored here; if IntegerInRange throws, the old density stays.
                        form.pixelsPerInch_ =
                            forms::detail::IntegerInRange(value, kLeastDensity, kGreatestDensity);
                      })
          .Add<TForm>("TextHeight", [](TForm& form, const TPropertyValue& value) {
            form.textHeight_ =
                forms::detail::IntegerInRange(value, 1, forms::detail::kGreatestCoordinate);
          });
  return table;
}
