// A queue of audio effects: its entries sit in a ring headed by a marker
// entry and guarded by the queue's (recursive) lock. KZAudioEffectQueue_ForEachEntry
// visits every entry and lets the visitor remove the visited entry, or
// others, while the walk is under way.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/thread/kzcriticalsection.h"

class KZAUDIO_EFFECT_QUEUE {
public:
    class ENTRY : public KZBASECLASS {
        KZ_CLASS("KZAUDIO_EFFECT_QUEUE::ENTRY", KZBASECLASS)
    public:
        explicit ENTRY(KZAUDIO_EFFECT_QUEUE* queue) : queue_(queue), next_(this), prev_(this) {}
        ~ENTRY() override { Unlink(); }
        ENTRY(const ENTRY&) = delete;
        ENTRY& operator=(const ENTRY&) = delete;

        // The two result queries of an entry: what the effect reports of
        // itself and of its voice.
        virtual KZRESULT* GetStatus(KZRESULT* out) const = 0;
        virtual KZRESULT* GetVoiceStatus(KZRESULT* out) const = 0;

        KZAUDIO_EFFECT_QUEUE* Queue() const { return queue_; }
        ENTRY* Next() const { return next_; }
        ENTRY* Previous() const { return prev_; }
        bool IsLinked() const { return next_ != this; }
        // Takes the entry out of whatever ring holds it (alone afterwards).
        void Unlink();
        void InsertAfter(ENTRY* position);
        void InsertBefore(ENTRY* position);

    private:
        KZAUDIO_EFFECT_QUEUE* queue_;
        ENTRY* next_;
        ENTRY* prev_;
    };

    // Stands for no effect: heads each queue's ring and marks places in walks.
    class ENTRY_SENTINEL : public ENTRY {
        KZ_CLASS("KZAUDIO_EFFECT_QUEUE::ENTRY_SENTINEL", ENTRY)
    public:
        using ENTRY::ENTRY;
        KZRESULT* GetStatus(KZRESULT* out) const override;
        KZRESULT* GetVoiceStatus(KZRESULT* out) const override;
    };

    class VISITOR {
    public:
        virtual void Visit(KZAUDIO_EFFECT_QUEUE* queue, ENTRY* entry) = 0;

    protected:
        ~VISITOR() = default;
    };

    KZAUDIO_EFFECT_QUEUE();
    ~KZAUDIO_EFFECT_QUEUE();
    KZAUDIO_EFFECT_QUEUE(const KZAUDIO_EFFECT_QUEUE&) = delete;
    KZAUDIO_EFFECT_QUEUE& operator=(const KZAUDIO_EFFECT_QUEUE&) = delete;

    ENTRY* Head() { return &head_; }
    KZCRITICALSECTION* Lock() { return &lock_; }
    // Appends at the end of the ring (before the head).
    void Append(ENTRY* entry);

private:
    KZCRITICALSECTION lock_;
    ENTRY_SENTINEL head_;
};

// The result word of a sentinel: the name hash of "SENTINEL".
constexpr KZRESULT KZRESULT_AUDIO_EFFECT_SENTINEL = 0x3E057203u;

// Calls the visitor once per entry, from the last entry to the first, holding
// the queue's lock for the whole walk.
void KZAudioEffectQueue_ForEachEntry(KZAUDIO_EFFECT_QUEUE::VISITOR* visitor, KZAUDIO_EFFECT_QUEUE* queue);
