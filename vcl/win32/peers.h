#pragma once

// The peers of this backend, each made in the file of its job; factories.cpp
// hands them to the layer as vcl/peer.h's makers. The form and the menu bar
// are declared in win32_form.h.

#include <memory>

#include "vcl/peer.h"

namespace vcl::win32 {

std::unique_ptr<peer::Application> NewApplication(const peer::Program& program);  // application.cpp
std::unique_ptr<TDesktop> NewDesktop();                                           // application.cpp
std::unique_ptr<peer::Timer> NewTimer();                                          // timer.cpp
std::unique_ptr<peer::MenuItem> NewMenuItem();                                    // menus.cpp
std::unique_ptr<peer::Captioned> NewButton();                                     // buttons.cpp
std::unique_ptr<peer::CheckBox> NewCheckBox();                                    // buttons.cpp
std::unique_ptr<peer::Label> NewLabel();                                          // statics.cpp
std::unique_ptr<peer::Captioned> NewGroupBox();                                   // statics.cpp
std::unique_ptr<peer::Panel> NewPanel();                                          // painted.cpp
std::unique_ptr<peer::Image> NewImage();                                          // painted.cpp
std::unique_ptr<peer::Edit> NewEdit();                          // text_controls.cpp
std::unique_ptr<peer::Memo> NewMemo();                          // text_controls.cpp
std::unique_ptr<peer::ListBox> NewListBox();                    // list_box.cpp
std::unique_ptr<peer::FindDialog> NewFindDialog(bool replace);  // find_dialog.cpp

}  // namespace vcl::win32
