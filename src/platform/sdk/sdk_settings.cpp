/*
 * Passes settings reads to one reader shared by every world; until one is installed, reads give
 * null.
 */
#include "platform/sdk/sdk_settings.h"

namespace rv {
namespace {
// Built on first use, so it exists whichever caller comes first.
SdkSettingsReader& reader() {
    static SdkSettingsReader r;
    return r;
}
}  // namespace

void setSdkSettingsReader(SdkSettingsReader r) {
    reader() = std::move(r);
}

namespace detail {
std::shared_ptr<Asset> readSdkSettings(World& world, const std::string& path, std::type_index t) {
    if (!reader()) return nullptr;
    return reader()(world, path, t);
}
}  // namespace detail

}  // namespace rv
