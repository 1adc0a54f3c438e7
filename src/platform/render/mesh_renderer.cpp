/*
 * Settles which mesh and material a renderer uses: its own if set, else the built-in shape and the
 * shared material.
 */
#include "platform/render/mesh_renderer.h"

namespace rv {

std::shared_ptr<const Mesh> MeshRenderer::mesh() const {
    return mesh_ ? mesh_ : builtinMesh(shape);
}

// The reference lasts until setMaterial or setSharedMaterial replaces the copy, unless someone
// else shares ownership of it.
Material& MeshRenderer::material() {
    if (!own_) {
        own_ = sharedMaterialAsset ? std::make_shared<Material>(*sharedMaterialAsset)
                                   : std::make_shared<Material>();
        if (sharedMaterialAsset) own_->setAssetPath(sharedMaterialAsset->assetPath() + " (copy)");
    }
    return *own_;
}

// Passing nullptr drops the own material, so the shared one is drawn again.
void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    own_ = std::move(material);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterialAsset = std::move(material);
    own_.reset();
}

const Material* MeshRenderer::drawnMaterial() const {
    return own_ ? own_.get() : sharedMaterialAsset.get();
}

}  // namespace rv
