#pragma once

// Small helpers both windows use to make their components the same way.

#include <string_view>

#include "vcl/controls.h"
#include "vcl/forms.h"

namespace ui {

// 8 point "MS Sans Serif" (11 pixels) is the windows' own font; the inputs and
// the document use 10 point "Lucida Console" (13 pixels).
inline const vcl::TFont kWindowFont{"MS Sans Serif", -11};
inline const vcl::TFont kInputFont{"Lucida Console", -13};

inline vcl::TFont Bold(vcl::TFont font) {
  font.bold = true;
  return font;
}

// Makes a component owned by `owner` and named as the window refers to it.
template <typename T>
T* Make(vcl::TComponent* owner, std::string_view name) {
  T* component = new T(owner);
  component->Name = name;
  return component;
}

// Makes a control and puts it in place.
template <typename T>
T* Place(vcl::TComponent* owner, std::string_view name, vcl::TWinControl* parent, int left, int top,
         int width, int height) {
  T* control = Make<T>(owner, name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// A handler of `form` as an event.
template <typename Form>
vcl::TNotifyEvent Handler(Form* form, void (Form::*method)(vcl::TObject*)) {
  return [form, method](vcl::TObject* sender) { (form->*method)(sender); };
}

}  // namespace ui
