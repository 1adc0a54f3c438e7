#pragma once
// Assets: shared, read-mostly data loaded by path (settings assets and the like).
#include <string>

#include "platform/base/lifetime.h"

namespace rv {

/// Base of every asset type that scene files refer to by path. One instance per path is shared
/// by everything that refers to it.
class Asset : public Lifetime {
  public:
    virtual ~Asset() = default;
    /// The path it was loaded from ("" for one made in code).
    const std::string& assetPath() const { return assetPath_; }
    void setAssetPath(std::string path) { assetPath_ = std::move(path); }

  private:
    std::string assetPath_;
};

}  // namespace rv
