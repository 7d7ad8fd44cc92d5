#include "sway_ipc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace vornick::wayland::testing {

namespace {

std::optional<QJsonDocument> SwayMsg(const QStringList& arguments) {
  QProcess swaymsg;
  swaymsg.start("swaymsg", QStringList{"-r"} + arguments);
  if (!swaymsg.waitForFinished(10000) || swaymsg.exitStatus() != QProcess::NormalExit || swaymsg.exitCode() != 0)
    return std::nullopt;
  return QJsonDocument::fromJson(swaymsg.readAllStandardOutput());
}

LayoutRect Rect(const QJsonObject& rect) {
  return {rect["x"].toInt(), rect["y"].toInt(), rect["width"].toInt(), rect["height"].toInt()};
}

std::optional<QJsonObject> FindWindow(const QJsonObject& node, const QString& app_id) {
  if (node["app_id"].toString() == app_id) return node;
  for (const char* children : {"nodes", "floating_nodes"}) {
    for (const QJsonValue child : node[children].toArray()) {
      if (auto found = FindWindow(child.toObject(), app_id)) return found;
    }
  }
  return std::nullopt;
}

}  // namespace

bool SwayCommand(const std::string& command) { return SwayMsg({QString::fromStdString(command)}).has_value(); }

std::vector<LayoutRect> SwayOutputs() {
  std::vector<LayoutRect> outputs;
  if (auto reply = SwayMsg({"-t", "get_outputs"}))
    for (const QJsonValue output : reply->array()) outputs.push_back(Rect(output["rect"].toObject()));
  return outputs;
}

std::optional<LayoutRect> SwayWindowContent(const std::string& app_id) {
  auto tree = SwayMsg({"-t", "get_tree"});
  if (!tree) return std::nullopt;
  auto window = FindWindow(tree->object(), QString::fromStdString(app_id));
  if (!window || !(*window)["visible"].toBool()) return std::nullopt;
  // "rect" is the container's, borders included; "window_rect" the content's place inside it.
  const LayoutRect container = Rect((*window)["rect"].toObject());
  const LayoutRect content = Rect((*window)["window_rect"].toObject());
  return LayoutRect{container.x + content.x, container.y + content.y, content.width, content.height};
}

}  // namespace vornick::wayland::testing
