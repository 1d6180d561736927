// What the cleaning world reports to the driving scene's controller. The garbage items and the
// free-play piles sit below the controller, so they reach it through this interface; the
// controller registers itself when it is created and unregisters when it goes.
#pragma once

class GarbageBehaviour;
class GarbagePile;

class CleaningHost {
public:
    virtual ~CleaningHost() = default;

    /// The controller of the current driving scene; may be null (no driving scene, or in tests).
    static CleaningHost* Instance();
    /// Set by the controller at its creation; cleared (null) by it when it is destroyed.
    static void SetInstance(CleaningHost* host);

    /// The running brush entered a cleanable item (first-clean analytics, once per drive).
    virtual void OnGarbageCollected() = 0;
    /// The idle brush entered a cleanable item: blink the clean button.
    virtual void FlashCleanButton() = 0;
    /// The running brush touched an item too heavy for this sweeper, in free play.
    virtual void DisplayAdvancedGarbageMessage() = 0;
    /// An item finished fading out: add its cargo and reward, check the mission.
    virtual void GarbageCleared(GarbageBehaviour* garbage) = 0;
    /// The last item of a free-play pile was cleaned.
    virtual void OnGarbagePileCleared(GarbagePile* pile) = 0;
};
