// The program's start-up exactly as ui/main.cpp runs it, ending once the main
// window has had its first paint.

#include "bench/first_paint.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/settings.h"
#include "vcl/qt/widgets.h"

int main() {
  vcl::TApplication application;
  vcl::Application->Initialize();
  vcl::Application->SetTitle(ui::ApplicationTitle);
  vcl::Application->CreateForm(Form1);
  vcl::Application->CreateForm(Form2);
  new bench::QuitOnFirstPaint(*vcl::qt::WidgetOf(&Form1->Peer()));
  vcl::Application->Run();
  return 0;
}
