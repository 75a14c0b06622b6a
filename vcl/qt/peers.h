#pragma once

// The peers of this backend, each made in the file of its job; factories.cpp
// hands them to the layer as vcl/peer.h's makers.

#include <memory>

#include "vcl/peer.h"

class QMenuBar;

namespace vcl::qt {

std::unique_ptr<peer::Application> NewApplication(const peer::Program& program);  // application.cpp
std::unique_ptr<TDesktop> NewDesktop();                                           // application.cpp
std::unique_ptr<peer::Timer> NewTimer();                                          // timer.cpp
std::unique_ptr<peer::Form> NewForm();                                            // window.cpp
std::unique_ptr<peer::MenuBar> NewMenuBar();                                      // menus.cpp
std::unique_ptr<peer::MenuItem> NewMenuItem();                                    // menus.cpp
std::unique_ptr<peer::Captioned> NewButton();                                     // buttons.cpp
std::unique_ptr<peer::CheckBox> NewCheckBox();                                    // buttons.cpp
std::unique_ptr<peer::Label> NewLabel();                                          // statics.cpp
std::unique_ptr<peer::Captioned> NewGroupBox();                                   // statics.cpp
std::unique_ptr<peer::Panel> NewPanel();                                          // statics.cpp
std::unique_ptr<peer::Image> NewImage();                                          // images.cpp
std::unique_ptr<peer::Edit> NewEdit();                          // text_controls.cpp
std::unique_ptr<peer::Memo> NewMemo();                          // text_controls.cpp
std::unique_ptr<peer::ListBox> NewListBox();                    // list_box.cpp
std::unique_ptr<peer::FindDialog> NewFindDialog(bool replace);  // find_dialog.cpp

// The toolkit's bar behind a menu bar peer of ours, for the window it goes in.
QMenuBar* BarOf(peer::MenuBar& menu);

}  // namespace vcl::qt
