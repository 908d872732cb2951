#pragma once
// The route menu "访问线路设置": pin a mirror or go back to the automatic
// choice for the next start, and its explanation "操作说明".
#include "app/settings_store.h"
#include "online/mirror_list.h"
#include "online/online_view.h"

#include <cstddef>
#include <string>

namespace corvanta::online {

// Moves the check mark, changes the setting and tells the user that it
// takes effect at the next start. The mirror in use does not change.
void chooseRoute(OnlineView& view, const app::SettingsStore& settings, const MirrorList& mirrors,
                 Route route);

// The text of "操作说明" (GBK).
std::string routeExplanation(const std::string& baseUrl, std::size_t versionTextLength);
void showRouteExplanation(OnlineView& view);

} // namespace corvanta::online
