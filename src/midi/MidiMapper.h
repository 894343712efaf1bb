#pragma once

#include "platform/FrameClock.h"
#include "midi/MidiDevices.h"
#include "midi/MidiEventQueue.h"
#include "platform/KeySource.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One control a controller or a computer key may drive, registered under a
// lower_snake_case id. x is 0..1 both ways; switch setters read x > 0.5 as on.
// Without a getter a target gets no feedback, no soft takeover and no Toggle.
struct MidiTarget
{
    juce::String displayName;
    std::function<void (float)> setter;
    std::function<float()> getter;
    bool isToggle = false;
    bool isMomentary = false;
};

// One MIDI assignment. The last six fields are run-time state, never stored.
struct MidiMapping
{
    enum Mode
    {
        autoMode = -1,
        toggle = 0,
        hold = 1,
        direct = 2,
        trigger = 3
    };

    int channel = -1;      // 0..15, or -1 for any channel
    int number = 0;        // controller 0..127, or note + 128
    juce::String param;    // target id; an unknown id is kept and ignored
    int mode = autoMode;   // other negatives act as Auto, values above 3 as Direct
    bool invert = false;
    float rangeMin = 0.0f, rangeMax = 1.0f;
    float setValue = 1.0f;
    bool softTakeover = false;

    bool pickedUp = false, havePrevious = false;
    float lastSent = 0.0f, lastTarget = 0.0f;
    bool seen = false, lastPressed = false;

    bool isNote() const noexcept { return number >= 128; }
};

// One row of the mapping editor.
struct MidiMappingInfo
{
    int key = 0, channel = -1, number = 0;
    bool isNote = false;
    juce::String param, displayName;
    bool isButtonTarget = false, known = false;
    int mode = -1, effectiveMode = 2;
    bool invert = false;
    float rangeMin = 0.0f, rangeMax = 1.0f, setValue = 1.0f;
    bool softTakeover = false;
    bool isKey = false;
    int keyCode = 0;
};

// Any-channel mappings have keys 0..255, channel c 256 * (c + 1) onward, so the
// ordered map lists any-channel mappings first, then channel 1, 2, ...
constexpr int midiMappingKey (int number, int channel) noexcept { return number + (channel + 1) * 256; }
constexpr int midiMappingKeyCount = 17 * 256;

// The centre of MIDI control: the registry of targets, the MIDI and key
// mappings, MIDI learn, the open devices and controller feedback.
//
// MIDI thread (the framework's, or a test's stand-in): handleIncomingMidiMessage()
//     only; it decodes the message, reads the learn generation and pushes into a
//     fixed lock-free ring. It never allocates, except for the one posted drain
//     when none is pending, and never touches the maps or the targets.
// Message thread: everything else, including every setter and getter call.
//     Destroy it on the message thread; drains still queued then do nothing.
class MidiMapper : public juce::MidiInputCallback, public FrameTimer
{
public:
    using ClockMs = std::function<double()>;
    // Runs a function later on the message thread (by default MessageManager::callAsync).
    using Poster = std::function<void (std::function<void()>)>;

    // A drain stops after this much message-thread time and goes on in a new message.
    static constexpr double drainBudgetMs = 4.0;
    static constexpr int feedbackIntervalMs = 16;
    static constexpr double noteFeedbackHoldMs = 150.0;

    // By default the framework's devices, the high-resolution counter and
    // callAsync; tests give scripted devices, a fake clock and their own poster.
    explicit MidiMapper (std::unique_ptr<MidiDeviceAccess> devices = makeSystemMidiDevices(), ClockMs clockMs = {},
                         Poster poster = {});
    ~MidiMapper() override;

    std::function<void (const juce::String& id, int keyCode)> onKeyAssigned;
    std::function<void (const juce::String& id, int number, int channel)> onLearned;

    //==========================================================================
    // Registry and mappings (MidiMapper.cpp).
    void registerTarget (const juce::String& id, const juce::String& displayName, std::function<void (float)> setter,
                         std::function<float()> getter, bool isToggle, bool isMomentary);
    // The window goes while the mapper stays: as if the mapper went with it,
    // the devices close and feedback and the key poll stop; the learn state and
    // both learn callbacks are dropped, so nothing queued can reach what has
    // gone. The targets (the core's) and the mappings stay.
    void detachWindow();
    // The owner of the registered targets goes: the window's part above, and
    // every target is dropped. The mappings stay.
    void detachTargets();
    void startLearn (const juce::String& id);
    void cancelLearn();
    void removeMappingFor (const juce::String& id);
    void clearMidiMappings();
    bool hasMidiMapping (const juce::String& id) const;
    juce::String getShortMappingLabel (const juce::String& id) const;
    juce::String getMappingLabel (const juce::String& id) const;
    std::vector<std::pair<juce::String, juce::String>> getAllTargets() const;
    std::vector<std::pair<juce::String, juce::String>> getButtonTargets() const;
    std::vector<MidiMappingInfo> getMidiMappingInfos() const;
    // One editor row as the mapping under key stands now; none once it is gone.
    std::optional<MidiMappingInfo> getMidiMappingInfo (int key) const;
    juce::String getMappingSignature() const;
    const MidiTarget* findTarget (const juce::String& id) const;

    //==========================================================================
    // Computer keys (KeyMappings.cpp).
    // Arms the next key press for `id` when it is a registered toggle-type or
    // momentary target; any other id changes nothing.
    void startKeyAssign (const juce::String& id);
    // The next key press while armed: the key (A..Z taken as a..z, no
    // modifiers) now drives the armed target and no other; that target loses
    // its earlier key. The press itself does not fire the target.
    void handleKeyAssign (int keyCode);
    // Its key states stay, so a key held across a re-assign does not fire.
    void removeKeyMappingFor (const juce::String& id);
    bool hasKeyMapping (const juce::String& id) const;
    // "[Key: A]" for the target's first key in key-code order; empty without one.
    juce::String getKeyLabel (const juce::String& id) const;
    std::vector<MidiMappingInfo> getKeyMappingInfos() const;
    // Every key mapping and key state goes; the MIDI mappings stay.
    void clearKeyMappings();
    // Every press of a mapped key acts once, whichever way it is seen: a
    // press has one source at a time. While the window hears key presses
    // (windowHearsKeyPresses) its press events play them, however short; the
    // poll plays only the presses nobody heard (made while another window, a
    // text field or the background had the keys) and lets keys go.
    //
    // One poll of the mapped keys: held keys hold momentary targets, presses
    // flip toggle-type ones. Skipped while a key assignment is armed, the
    // program is in the background or a text field has the keyboard focus;
    // the key states then stay, so a key still held fires at the next poll.
    void pollKeys();
    // A key press the window received, auto-repeats included. A mapped key
    // that is not down yet acts at once: a tap too short for any poll to see
    // still acts, once. A key already down (held, or seen by a poll) does
    // nothing more. True when the key is mapped: the press is consumed.
    bool handleKeyPressEvent (int keyCode);
    // A key release the window received: mapped keys down here that the
    // keyboard shows up are let go at once, so a second tap before the next
    // poll is a press of its own. The framework takes the release of an
    // auto-repeat for a real one when the repeat's press has not arrived yet:
    // the keyboard, not the event, says which key went up, and nothing is let
    // go while key events still wait to be heard.
    void handleKeyReleaseEvent();
    // Letters are mapped in lower case, every other code as it comes.
    static int mappedKeyCode (int keyCode) noexcept;

    // The keyboard the window hands in (read once per poll or release), or
    // none: without one every key is up and the program is not in front, and
    // a key's label shows its code. The source must outlive its use here: its
    // owner hands in nullptr before it goes.
    void useKeySource (KeySource* source) noexcept { keySource = source; }

    // What the key poll and the key events read; tests script them. By default
    // the key source's answers.
    std::function<bool (int keyCode)> keyIsDown;
    std::function<bool()> programIsInFront;
    std::function<bool()> textFieldHasFocus;
    std::function<bool()> keyEventsWait;
    // Whether every key press now reaches handleKeyPressEvent (the window that
    // forwards them holds the keyboard focus); set by that window. Without
    // one, no press is heard and the poll plays them all.
    std::function<bool()> windowHearsKeyPresses;

    //==========================================================================
    // Events (MidiMapperDispatch.cpp).
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    // Queues one decoded event as the MIDI thread does; any thread.
    void pushEvent (int number, int channel, int value) noexcept;
    // One event through learn or the mapping; -1 skips the staleness test.
    void dispatch (int number, int channel, int value, int generation);
    // Applies queued events in order for at most drainBudgetMs, then reposts itself.
    void drainEvents();
    std::uint64_t droppedEvents() const noexcept { return eventQueue.drops(); }

    //==========================================================================
    // Devices and feedback (MidiMapperFeedback.cpp).
    void openMidiInputs();
    void closeMidiInputs();
    void openMidiOutputs();
    void sendToAllOutputs (const juce::MidiMessage& message);
    // value -1: from the target's getter now.
    void sendFeedback (const juce::String& id, int value);
    void resendAllFeedback();
    void sendAllFeedback();
    void timerCallback() override;
    // For tests: the devices the next open uses.
    void setDeviceAccess (std::unique_ptr<MidiDeviceAccess> devices);

    //==========================================================================
    // The mapping document's two element children (MappingDocument.cpp).
    void writeToXml (juce::XmlElement& parent) const;
    void readFromXml (const juce::XmlElement& root);

    //==========================================================================
    std::map<juce::String, MidiTarget> targets;
    // The ids in the order they were first registered: the registry's order.
    std::vector<juce::String> registrationOrder;
    std::map<int, MidiMapping> midiMappings;
    std::map<juce::String, int> lastFeedbackValues;
    std::map<juce::String, double> noteFeedbackTimes;
    std::vector<std::unique_ptr<OpenMidiInput>> midiInputs;
    std::vector<std::unique_ptr<OpenMidiOutput>> midiOutputs;
    bool learning = false;
    bool learnModeActive = false;
    juce::String learnTarget;
    std::atomic<int> learnGeneration { 0 };
    std::map<int, juce::String> keyMappings;
    std::map<int, bool> keyStates;
    bool keyLearning = false;
    juce::String keyLearnTarget;
    // The window heard key presses at the last poll that looked, and ever
    // since: a key found down now was heard going down, by its press event.
    bool pressesHeardSinceLastPoll = false;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

private:
    // Mappings per target id: the learn highlight and badges ask for every
    // control at every paint. Recounted wherever the mapper changes its maps,
    // and whenever a map's size shows that someone else changed it.
    struct MappingCounts
    {
        std::map<juce::String, int> midi, keys;
        size_t midiSize = 0, keySize = 0;
    };
    void recountMappings() const;
    const MappingCounts& currentCounts() const;
    void driveKeyTarget (const juce::String& id, bool down);
    void startTimerIfStopped();
    void readKeySource();
    void refreshKeys();
    mutable MappingCounts mappingCounts;
    KeySource* keySource = nullptr;

    struct PendingEvent
    {
        MidiEventQueue::Event event;
        bool superseded = false;
    };

    // Mode after Auto and out-of-range values are resolved.
    static int effectiveMode (const MidiMapping& mapping, const MidiTarget* target) noexcept;
    MidiMappingInfo describeMidiMapping (int key, const MidiMapping& mapping) const;
    MidiMapping* findMapping (int number, int channel);
    void completeLearn (int number, int channel);
    void applyMode (MidiMapping& mapping, const MidiTarget& target, int value, bool rising, bool falling);
    void applyDirect (MidiMapping& mapping, const MidiTarget& target, int value);
    void applySoftTakeover (MidiMapping& mapping, const MidiTarget& target, float x);
    void takeQueuedEvents();
    void markSupersededEvents();
    bool appliesOnlyLastValue (const MidiMapping& mapping) const;
    void postDrain();
    void sendFeedbackMessage (const MidiMapping& mapping, int value);

    std::unique_ptr<MidiDeviceAccess> deviceAccess;
    ClockMs clock;
    Poster post;
    MidiEventQueue eventQueue;
    std::vector<PendingEvent> pendingEvents;
    std::size_t pendingRead = 0;
    std::vector<char> keySeenInDrain;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMapper)
};

// The target's value for feedback and soft takeover: a NaN or infinite getter
// result counts as 0, so one broken target cannot break the others.
float readTargetValue (const MidiTarget& target);
