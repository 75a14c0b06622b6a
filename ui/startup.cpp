#include "ui/startup.h"

#include <memory>
#include <string>

#include "ui/about_box.h"
#include "ui/check_window.h"
#include "ui/form_building.h"
#include "ui/main_window.h"
#include "ui/settings.h"

namespace ui {
namespace {

// The main window's document as the Check window reads it: as Save writes
// it, whose line break may differ from the CR LF the text area holds.
class MainWindowDocument final : public CheckedDocument {
 public:
  explicit MainWindowDocument(TForm1& main) : main_(main) {}
  // The text area breaks lines with CR LF alone, and knows its lines without
  // reading them, so the size costs nothing at any size.
  std::size_t Size() const override {
    return document::SizeWithLineBreak(main_.Memo1->Length(),
                                       std::size_t(main_.Memo1->LineCount() - 1), Break());
  }
  void ReadHead(std::size_t count, std::string& into) const override {
    const document::LineBreak lineBreak = Break();
    if (lineBreak == document::LineBreak::CrLf) {
      main_.Memo1->ReadHead(count, into);
      return;
    }
    main_.Memo1->ReadHead(document::TextForHead(count, lineBreak), text_);
    document::HeadWithLineBreak(text_, lineBreak, count, into);
  }
  document::LineBreakStyle LineBreaks() const override { return main_.Document().LineBreaks(); }
  void GoToLine(int line) override { main_.GoToLine(line); }
  void OpenFile(const text::FilePath& file) override { main_.OpenFile(file); }
  text::FilePath File() const override { return main_.DocumentFile(); }

 private:
  document::LineBreak Break() const { return main_.Document().LineBreaks().kind; }

  TForm1& main_;
  // The text area's head before its breaks are converted, kept from check
  // to check.
  mutable std::string text_;
};

}  // namespace

void ConnectWindows() {
  Form3->SetDocument(std::make_unique<MainWindowDocument>(*Form1));
  Form3->SetOwnerForm(Form1);
  // Through the globals: the Check window may go before the main window at
  // the end, which then has no one to tell.
  Form1->OnCheckDocument = [](vcl::TObject*) {
    if (Form3 != nullptr) {
      Form3->Show();
    }
  };
  Form1->OnDocumentChanged = [](vcl::TObject*) {
    if (Form3 != nullptr) {
      Form3->DocumentChanged();
    }
  };
  Form1->OnDocumentSaved = [](vcl::TObject*) {
    if (Form3 != nullptr) {
      Form3->DocumentSaved();
    }
  };
  Form1->OnDocumentOpened = [](vcl::TObject*) {
    if (Form3 != nullptr) {
      Form3->DocumentOpened();
    }
  };
}

vcl::peer::Program ProgramFacts() {
  return {std::string(ApplicationTitle), "trellisk", kWindowFont};
}

void StartUp(vcl::TApplication& application) {
  application.Initialize(ProgramFacts());
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  application.CreateForm(Form3);
  ConnectWindows();
}

void OpenAtStart(const text::FilePath& file) {
  Form1->Show();
  // Drawn before a message box can stand over it.
  vcl::Application->ProcessMessages();
  vcl::RunHandler([&] { Form1->OpenOrStartFile(file); });
}

}  // namespace ui
