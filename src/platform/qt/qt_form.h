// The Form port on Qt: a real top-level window built from a WindowSpec, with
// the menu bar of the table above a client area of the Windows build's
// client size, every named control a real widget (objectName = its name),
// timers as QTimers.
//
// Left/Top/Width/Height are 96-DPI units, which are Qt's device-independent
// pixels (a control's relative to the client area, the window's frame on the
// screen). Once the window has closed every read returns a default and every
// write does nothing: a handler may still be on the stack when it closes.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/form.h"
#include "platform/form_description.h"

class QEventLoop;
class QTimer;

namespace vornick::qt {

class FormWindow;

class QtForm final : public Form {
 public:
  // Builds the window with all its controls, menu and running timers, still hidden.
  explicit QtForm(const WindowSpec& layout);
  QtForm(const QtForm&) = delete;
  QtForm& operator=(const QtForm&) = delete;
  ~QtForm() override;  // takes the window down, raising no events

  QWidget* window() const;
  // The area below the menu bar that the controls' places are relative to.
  QWidget* client() const { return client_; }
  // The widget of a control; nullptr for timers and unknown names.
  QWidget* ControlWidget(std::string_view control) const;

  // Where events go; nothing is raised before this is set.
  void SetSink(EventSink* sink) { sink_ = sink; }

  // What a property write did to a control's pixels.
  enum class Change { Moved, Redrawn };
  // Told after a write moved a control or changed how it looks (size, text,
  // colours, visibility); writes that change nothing are not told.
  using ChangeHook = std::function<void(QWidget* control, Change change)>;
  void SetChangeHook(ChangeHook hook) { change_hook_ = std::move(hook); }
  // The window's Created event: call once, after construction and before Show.
  void RaiseCreated() { Raise(spec_.name, Event::Created); }
  // Shows a hidden window in its position state (the table's, or the last
  // one written while hidden).
  void Show();
  // Shows the window and runs a nested event loop until it closes (or the
  // program quits). The other visible, enabled top-level windows are disabled
  // meanwhile and get their state back before the window goes.
  void RunModal();
  // Closes the window, as its close button does.
  void Close();

  // --- Form
  std::string_view WindowName() const override { return spec_.name; }
  bool Alive() const override { return alive_; }
  std::string Text(std::string_view control) const override;
  void SetText(std::string_view control, std::string_view text) override;
  std::int32_t Get(std::string_view control, Prop prop) const override;
  void Set(std::string_view control, Prop prop, std::int32_t value) override;

 private:
  struct Control {
    const ControlSpec* layout;
    QWidget* widget = nullptr;  // nullptr for timers
    QTimer* timer = nullptr;    // timers only
    Colour text_colour = kDefaultColour;
    Colour back_colour = kDefaultColour;
    std::int32_t timer_period = 0;
  };

  // qt_form.cpp: building, events, closing.
  void BuildMenu();
  void BuildControls();
  void OnClosing();
  void OnPlaced();
  void EnableDisabledWindows();
  void Raise(std::string_view name, Event event, std::int32_t a = 0, std::int32_t b = 0) noexcept;

  // qt_form_props.cpp: property access.
  Control* Find(std::string_view name);
  const Control* Find(std::string_view name) const;
  std::int32_t GetWindowProp(Prop prop) const;
  void SetWindowProp(Prop prop, std::int32_t value);
  void SetPlace(Control& c, Prop prop, std::int32_t value);
  void SetTimerPeriod(Control& timer, std::int32_t period);
  void Changed(QWidget* control, Change change) const {
    if (change_hook_) change_hook_(control, change);
  }

  WindowSpec spec_;
  std::unique_ptr<FormWindow> window_;
  QWidget* client_ = nullptr;
  EventSink* sink_ = nullptr;
  ChangeHook change_hook_;
  bool alive_ = true;
  bool centre_pending_ = false;  // centred before the window manager framed it
  static constexpr int kCentreTries = 10;
  int centre_tries_ = 0;
  std::int32_t position_state_ = kPositionNormal;
  bool hidden_as_minimised_ = false;  // where minimised windows cannot come back
  Colour back_colour_ = kDefaultColour;
  std::vector<Control> controls_;
  std::map<std::string, std::size_t, std::less<>> by_name_;
  std::vector<QPointer<QWidget>> disabled_by_modal_;
  QEventLoop* modal_loop_ = nullptr;  // on RunModal's stack while it runs
};

}  // namespace vornick::qt
