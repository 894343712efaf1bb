#include "controls/PadLoader.h"

#include "engine/AudioFormats.h"

struct PadLoader::Result
{
    int pad = 0;
    juce::uint64 generation = 0;
    bool decoded = false;
    SamplePadBank::PadSample sample;
    Done done;
};

PadLoader::PadLoader (SamplePadBank& padBank, Reader customReader)
    : bank (padBank), alive (std::make_shared<Alive> (Alive { this }))
{
    registerAudioFormats (formats);
    setReader (std::move (customReader));
}

void PadLoader::setReader (Reader customReader)
{
    jassert (pending == 0);
    reader = customReader ? std::move (customReader)
                          : Reader ([this] (const juce::File& file, SamplePadBank::PadSample& into, juce::String& reason) {
                                return SamplePadBank::readPadSample (formats, file, into, reason);
                            });
}

PadLoader::~PadLoader()
{
    // Results already posted find `alive` empty and do nothing; a decode in
    // hand is waited for (it ends on its own: a file has an end).
    alive.reset();
}

void PadLoader::load (int pad, const juce::File& file, Done done)
{
    if (pad < 0 || pad >= SamplePadBank::numPads)
    {
        if (done)
            done (Outcome::failed);
        return;
    }
    const auto generation = newest[(size_t) pad].load() + 1;
    newest[(size_t) pad].store (generation);
    ++pending;
    // The weak pointer is made here: `alive` itself is the message thread's.
    // The job shares `done` so that a refused post can still call it.
    auto shared = std::make_shared<Done> (std::move (done));
    const auto posted = thread.post ([this, pad, generation, file, shared, weak = std::weak_ptr<Alive> (alive)] {
        decode (pad, generation, file, std::move (*shared), weak);
    });
    if (! posted)
    {
        --pending;
        if (*shared)
            (*shared) (Outcome::failed);
    }
}

bool PadLoader::isCurrent (int pad, juce::uint64 generation) const noexcept
{
    return newest[(size_t) pad].load() == generation;
}

// Decoding thread.
void PadLoader::decode (int pad, juce::uint64 generation, const juce::File& file, Done done,
                        std::weak_ptr<Alive> weak)
{
    auto result = std::make_shared<Result>();
    result->pad = pad;
    result->generation = generation;
    result->done = std::move (done);
    juce::String reason;
    // A request already overtaken is not worth reading.
    if (isCurrent (pad, generation))
        result->decoded = reader (file, result->sample, reason);

    // The message owns the result from here, so the sample and the callback are
    // let go on the message thread.
    juce::MessageManager::callAsync ([weak = std::move (weak), result = std::move (result)] {
        if (const auto owner = weak.lock())
            owner->loader->finish (*result);
    });
}

// Message thread.
void PadLoader::finish (Result& result)
{
    --pending;
    auto outcome = Outcome::superseded;
    if (isCurrent (result.pad, result.generation))
    {
        juce::String reason;
        const auto installed = result.decoded && bank.installPadSample (result.pad, std::move (result.sample), reason);
        outcome = installed ? Outcome::installed : Outcome::failed;
    }
    if (result.done)
        result.done (outcome);
}
