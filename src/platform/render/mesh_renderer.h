#pragma once
// A mesh drawn with a material. The material is either shared (authored, the same object for
// every renderer that names it) or the renderer's own copy, made the first time material() is
// asked for, so that changing one renderer's colour leaves the others alone.
#include <memory>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace rv {

class MeshRenderer : public Component {
  public:
    /// The built-in shape drawn unless a mesh is set in code.
    MeshShape shape = MeshShape::Box;
    /// The authored, shared material (scene files: "material": "Materials/Ground").
    std::shared_ptr<Material> sharedMaterialAsset;

    /// The mesh drawn: the one set with setMesh, else the shape's.
    std::shared_ptr<const Mesh> mesh() const;
    void setMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    /// This renderer's own material: a copy of the shared one made on the first call (a white
    /// "Standard" material when there is none); later calls return the same copy.
    Material& material();
    /// Makes `material` this renderer's own (it is not copied).
    void setMaterial(std::shared_ptr<Material> material);
    /// The shared material, untouched by material(); nullptr when none is set.
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterialAsset; }
    /// Sets the shared material and drops the renderer's own copy.
    void setSharedMaterial(std::shared_ptr<Material> material);
    /// What is drawn: the own copy if there is one, else the shared material (may be nullptr).
    const Material* drawnMaterial() const;
    bool hasOwnMaterial() const { return own_ != nullptr; }

  private:
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Material> own_;
};

}  // namespace rv
