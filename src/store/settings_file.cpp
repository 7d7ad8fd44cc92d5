#include "store/settings_file.h"

#include <utility>

#include "engine/point_table.h"
#include "store/ini_text.h"

namespace vornick {
namespace {

std::vector<SettingsKey> BuildKeys() {
  std::vector<SettingsKey> keys;
  for (int row = 1; row <= kRowCount; ++row) {
    keys.push_back({XControl(row), XControl(row)});
    keys.push_back({YControl(row), YControl(row)});
  }
  for (int row = 1; row <= kRowCount; ++row) keys.push_back({DelayControl(row), DelayControl(row)});
  keys.push_back({"X坐标延时", std::string(kEndDelayControl)});
  return keys;
}

// `folder` and `name` with one separator between them; a bare name when there is no folder.
std::string JoinPath(std::string folder, std::string_view name, char separator) {
  if (!folder.empty() && folder.back() != separator) folder += separator;
  return folder + std::string(name);
}

// The path the file is really opened at: a bare name lives in the system's
// fallback folder, as the profile functions have it.
std::string OpenedPath(Files& files) {
  std::string path = SettingsFilePath(files);
  if (path.find_first_of("\\/") == std::string::npos)
    path = JoinPath(files.BareNameFolder(), path, files.PathSeparator());
  return path;
}

std::optional<SaveFailure> Update(Files& files, const std::vector<std::pair<std::string_view, std::string>>& values) {
  const std::string path = OpenedPath(files);
  Files::FileBytes file = files.ReadFileBytes(path);
  if (file.status == Files::FileBytes::Status::Unreadable) return SaveFailure{path, true, file.reason};
  std::string bytes = file.status == Files::FileBytes::Status::Read ? std::move(file.bytes) : std::string();
  for (const auto& [key, value] : values) bytes = WriteIniValue(bytes, kSettingsSection, key, value);
  std::string reason = files.ReplaceFileAtomically(path, bytes);
  if (!reason.empty()) return SaveFailure{path, false, std::move(reason)};
  return std::nullopt;
}

}  // namespace

const std::vector<SettingsKey>& SettingsKeys() {
  static const std::vector<SettingsKey> keys = BuildKeys();
  return keys;
}

std::string SettingsFilePath(Files& files) {
  return JoinPath(files.DocumentsFolder().value_or(std::string()), kSettingsFileName, files.PathSeparator());
}

std::optional<SaveFailure> SaveTable(Form& form, Files& files) {
  std::vector<std::pair<std::string_view, std::string>> values;
  for (const SettingsKey& k : SettingsKeys()) values.emplace_back(k.key, form.Text(k.control));
  return Update(files, values);
}

void LoadTable(Form& form, Files& files) {
  // One read for all the keys: nothing can change the file in between, and
  // each read costs a folder lookup and an open (about 1 ms under Wine).
  const Files::FileBytes file = files.ReadFileBytes(OpenedPath(files));
  for (const SettingsKey& k : SettingsKeys()) {
    std::string text = form.Text(k.control);
    if (file.status == Files::FileBytes::Status::Read)
      text = ReadIniValue(file.bytes, kSettingsSection, k.key).value_or(std::move(text));
    form.SetText(k.control, text);
  }
}

}  // namespace vornick
