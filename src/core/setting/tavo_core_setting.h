#pragma once
#include <string>

#include "platform/scene/asset.h"

namespace Tavo::Core::Setting {

/// Base of the core library's settings assets, each known by a fixed identifier.
class TavoCoreSetting : public rv::Asset {
  protected:
    virtual std::string Identifier() const = 0;
};

class TavoCoreAudioSetting : public TavoCoreSetting {
  protected:
    std::string Identifier() const override { return "TavoCoreAudioSetting"; }
};

class TavoCoreDevSetting : public TavoCoreSetting {
  protected:
    std::string Identifier() const override { return "TavoCoreDevSetting"; }
};

}  // namespace Tavo::Core::Setting
