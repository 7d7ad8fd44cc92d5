// The fake's modal window and the raw buttons of its mouse.
#include <algorithm>
#include <stdexcept>

#include "fakes/fake_form.h"
#include "fakes/fake_system.h"

namespace vornick::testing {

struct FakeSystem::Modal {
  std::uint64_t serial = 0;
  std::string name;
  bool esc_closes = false;
  WindowEvents* events = nullptr;
  std::unique_ptr<FakeForm> form;
  std::int32_t main_was_enabled = 1;
  bool closing = false;  // a close is queued
};

FakeSystem::FakeSystem() = default;
FakeSystem::~FakeSystem() = default;

FakeForm* FakeSystem::modal() const { return modal_ ? modal_->form.get() : nullptr; }

bool FakeSystem::IsModal(std::string_view window) const { return modal_ && modal_->name == window; }

void FakeSystem::OpenModal(const WindowSpec& layout, WindowEvents& events) {
  if (modal_) throw std::logic_error("a modal window is already open");
  modal_calls.push_back("OpenModal " + layout.name);
  modal_ = std::make_unique<Modal>();
  Modal& m = *modal_;
  m.serial = ++modal_serial_;
  m.name = layout.name;
  m.esc_closes = layout.esc_closes;
  m.events = &events;
  m.form = std::make_unique<FakeForm>(layout, *this, &events);
  overlay_look.reset();

  events.Bind(m.form.get());
  events.OnEvent(layout.name, Event::Created, 0, 0);
  if (main_form_) {
    m.main_was_enabled = main_form_->Get(main_form_->WindowName(), Prop::Enabled);
    main_form_->Set(main_form_->WindowName(), Prop::Enabled, 0);
  }
  m.form->Set(layout.name, Prop::Visible, 1);
  if (layout.position_state == kPositionMaximised) {
    const ScreenRect& work = monitors.front().work_area;
    m.form->Set(layout.name, Prop::Left, work.left);
    m.form->Set(layout.name, Prop::Top, work.top);
    m.form->Set(layout.name, Prop::Width, work.width);
    m.form->Set(layout.name, Prop::Height, work.height);
  }
  modal_calls.push_back("Shown");

  const std::uint64_t serial = m.serial;
  const std::int64_t give_up = Now() + modal_limit_ms;
  while (modal_ && modal_->serial == serial && !closed()) {
    if (queue_.empty() || std::get<0>(queue_.begin()->first) > give_up)
      throw std::logic_error("the modal window " + layout.name + " was never closed");
    Fire(queue_.begin());
  }
  if (modal_ && modal_->serial == serial) DestroyModal();  // the program is closing
}

void FakeSystem::QueueModalClose() {
  if (!modal_ || modal_->closing) return;
  modal_->closing = true;
  Post([this, serial = modal_->serial] {
    if (modal_ && modal_->serial == serial) DestroyModal();
  });
}

void FakeSystem::DestroyModal() {
  if (main_form_ && main_form_->Alive())
    main_form_->Set(main_form_->WindowName(), Prop::Enabled, modal_->main_was_enabled);
  modal_->closing = true;
  modal_calls.push_back("Destroyed");
  modal_->events->OnEvent(modal_->name, Event::Destroying, 0, 0);
  modal_->events->Bind(nullptr);
  modal_.reset();
}

void FakeSystem::CloseRequest(std::string_view window) {
  modal_calls.push_back("CloseRequest " + std::string(window));
  if (IsModal(window)) QueueModalClose();
}

void FakeSystem::PressEscape() {
  if (modal_ && modal_->esc_closes) QueueModalClose();
}

void FakeSystem::CloseModalFromOutside() { QueueModalClose(); }

Point FakeSystem::ScreenToClient(std::string_view window, Point screen) {
  if (!IsModal(window)) return screen;
  // A borderless window: its client area starts at its top-left corner.
  const FakeForm& form = *modal_->form;
  return {screen.x - form.Get(window, Prop::Left), screen.y - form.Get(window, Prop::Top)};
}

void FakeSystem::SetOverlayLook(std::string_view window, OverlayLook look) {
  modal_calls.push_back("SetOverlayLook " + std::string(window) + " " + std::to_string(look.key) + " " +
                        (look.click_through ? "1" : "0"));
  if (IsModal(window)) overlay_look = look;
}

class FakeSystem::Watch final : public RawButtonWatch {
 public:
  Watch(FakeSystem& system, std::uint64_t serial) : system_(system), serial_(serial) {}
  ~Watch() override { Stop(); }
  void SetTicks(std::int32_t ms) override {
    if (!Current()) return;
    system_.modal_calls.push_back("SetRawButtonTicks " + std::to_string(ms));
    system_.StopTimer("raw buttons");
    if (ms > 0)
      system_.StartTimer("raw buttons", ms, [this, &system = system_, serial = serial_] {
        if (system.raw_listener_ && system.raw_watch_ == serial) system.raw_listener_->OnRawButtonTick();
      });
  }
  void Stop() override {
    if (!Current()) return;
    system_.modal_calls.push_back("StopRawButtons");
    system_.EndRawWatch();
  }

 private:
  bool Current() const { return system_.raw_listener_ && system_.raw_watch_ == serial_; }
  FakeSystem& system_;
  std::uint64_t serial_;
};

std::unique_ptr<RawButtonWatch> FakeSystem::WatchRawButtons(RawButtonListener& listener,
                                                            std::array<bool, kMouseButtons>& down_now) {
  modal_calls.push_back("WatchRawButtons");
  if (!raw_buttons_work) return nullptr;
  raw_listener_ = &listener;
  down_now = mouse_down_;
  return std::make_unique<Watch>(*this, ++raw_watch_);
}

void FakeSystem::EndRawWatch() {
  StopTimer("raw buttons");
  raw_listener_ = nullptr;
  ++raw_watch_;
}

void FakeSystem::MouseButton(int button, bool down) {
  mouse_down_.at(button) = down;
  // A watch hears only of edges after it began.
  if (!raw_listener_) return;
  Post([this, button, down, watch = raw_watch_] {
    if (raw_listener_ && raw_watch_ == watch) raw_listener_->OnRawButton(button, down);
  });
}

void FakeSystem::MouseClickAt(std::int64_t at_ms, int button, std::int64_t hold_ms) {
  At(at_ms, [this, button] { MouseButton(button, true); });
  At(at_ms + hold_ms, [this, button] { MouseButton(button, false); });
}

}  // namespace vornick::testing
