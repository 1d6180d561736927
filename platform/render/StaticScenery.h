// Marks an object's whole hierarchy as scenery that does not move (the city's streets, buildings
// and street furniture): its renderers live in a grid of cells on the ground, so that the drawing
// visits only the cells in view and a renderer off screen costs nothing.
#pragma once

#include "platform/engine/Component.h"
#include "platform/render/StaticGrid.h"

class StaticScenery : public Component {
    COMPONENT_CLASS(StaticScenery);

    /// The grid every static renderer is kept in.
    static StaticGrid& Grid();
    /// Whether `t` or one of its ancestors carries an enabled StaticScenery.
    static bool Covers(const Transform* t);

    void OnEnable() override;
    void OnDisable() override;

private:
    void MarkBelow(bool isStatic);
};
