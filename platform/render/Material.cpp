/*
 * Binds the Material fields to string keys through member pointers; renaming a key breaks whatever
 * looks the field up by it.
 */
#include "platform/render/Material.h"

void Material::Bind(ClassBinder<Material>& b) {
    b.Field("name", &Material::name);
    b.Field("color", &Material::color);
    b.Field("texture", &Material::texture);
    b.Field("tiling", &Material::tiling);
    b.Field("shader", &Material::shader);
    b.Field("transparent", &Material::transparent);
    b.Field("glossiness", &Material::glossiness);
    b.Field("castShadows", &Material::castShadows);
}
