/*
 * A request goes from Start through a worker thread running Prepare to Take, which moves the
 * result out. No lock guards picture_ and prepared_: Finish waits for the thread to end and drops
 * its handle, so Start and Take call it before they touch either field.
 */
#include "kits/PicturePreparer.h"

#include <utility>

CPicturePreparer::~CPicturePreparer() { Finish(); }

void CPicturePreparer::Start(UINT bitmapId, SIZE size) {
    Finish();
    bitmapId_ = bitmapId;
    size_ = size;
    picture_ = CDIBitmap();
    prepared_ = false;
    thread_.Reset(CreateThread(nullptr, 0, Run, this, 0, nullptr));
    if (!thread_) Prepare();
}

bool CPicturePreparer::IsReady(UINT bitmapId, SIZE size) const {
    if (!IsFor(bitmapId, size)) return false;
    // A wait of zero milliseconds only polls, so the caller is never held up while the worker
    // still runs.
    if (thread_ && WaitForSingleObject(thread_.Get(), 0) != WAIT_OBJECT_0) return false;
    return prepared_;
}

bool CPicturePreparer::Take(UINT bitmapId, SIZE size, CDIBitmap& picture) {
    if (!IsFor(bitmapId, size)) return false;
    Finish();
    if (!prepared_) return false;
    picture = std::move(picture_);
    picture_ = CDIBitmap();
    prepared_ = false;
    // IsFor refuses a zero ID, so a picture already handed over cannot be taken again.
    bitmapId_ = 0;
    return true;
}

DWORD WINAPI CPicturePreparer::Run(void* self) {
    static_cast<CPicturePreparer*>(self)->Prepare();
    return 0;
}

void CPicturePreparer::Prepare() {
    prepared_ = picture_.LoadResource(bitmapId_) && picture_.Prepare(size_);
}

void CPicturePreparer::Finish() {
    if (!thread_) return;
    WaitForSingleObject(thread_.Get(), INFINITE);
    thread_.Reset();
}

bool CPicturePreparer::IsFor(UINT bitmapId, SIZE size) const {
    return bitmapId_ != 0 && bitmapId_ == bitmapId && size_.cx == size.cx && size_.cy == size.cy;
}
