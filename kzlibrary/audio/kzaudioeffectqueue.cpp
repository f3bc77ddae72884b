#include "kzlibrary/audio/kzaudioeffectqueue.h"

void KZAUDIO_EFFECT_QUEUE::ENTRY::Unlink() {
    prev_->next_ = next_;
    next_->prev_ = prev_;
    next_ = prev_ = this;
}

void KZAUDIO_EFFECT_QUEUE::ENTRY::InsertAfter(ENTRY* position) {
    Unlink();
    prev_ = position;
    next_ = position->next_;
    position->next_->prev_ = this;
    position->next_ = this;
}

void KZAUDIO_EFFECT_QUEUE::ENTRY::InsertBefore(ENTRY* position) { InsertAfter(position->prev_); }

KZRESULT* KZAUDIO_EFFECT_QUEUE::ENTRY_SENTINEL::GetStatus(KZRESULT* out) const {
    *out = KZRESULT_AUDIO_EFFECT_SENTINEL;
    return out;
}
KZRESULT* KZAUDIO_EFFECT_QUEUE::ENTRY_SENTINEL::GetVoiceStatus(KZRESULT* out) const {
    *out = KZRESULT_AUDIO_EFFECT_SENTINEL;
    return out;
}

KZAUDIO_EFFECT_QUEUE::KZAUDIO_EFFECT_QUEUE() : head_(this) { KZCriticalSection_Init(&lock_); }
KZAUDIO_EFFECT_QUEUE::~KZAUDIO_EFFECT_QUEUE() {
    while (head_.Next() != &head_) head_.Next()->Unlink();
    KZCriticalSection_Delete(&lock_);
}

void KZAUDIO_EFFECT_QUEUE::Append(ENTRY* entry) {
    KZSCOPEDLOCK hold(&lock_);
    entry->InsertBefore(&head_);
}

void KZAudioEffectQueue_ForEachEntry(KZAUDIO_EFFECT_QUEUE::VISITOR* visitor, KZAUDIO_EFFECT_QUEUE* queue) {
    KZSCOPEDLOCK hold(queue->Lock());
    // W marks the walk's position; C holds the entry being visited, so that
    // the visitor may unlink it (or anything else) without losing the walk.
    KZAUDIO_EFFECT_QUEUE::ENTRY_SENTINEL walk(queue);
    KZAUDIO_EFFECT_QUEUE::ENTRY_SENTINEL current(queue);
    KZAUDIO_EFFECT_QUEUE::ENTRY* head = queue->Head();
    walk.InsertBefore(head);
    while (walk.Previous() != head) {
        KZAUDIO_EFFECT_QUEUE::ENTRY* entry = walk.Previous();
        walk.InsertBefore(entry);
        entry->InsertAfter(&current);
        visitor->Visit(queue, entry);
        bool still_held = current.Next() == entry || current.Previous() == entry;
        if (still_held) entry->InsertAfter(&walk);
    }
    walk.Unlink();
}
