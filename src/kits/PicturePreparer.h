#pragma once
// Loads a picture of the resource library and stretches it to a size on a thread of its own,
// so that the dialog which shows it next stays responsive while that work is done.
#include <windows.h>

#include "framework/UniqueResource.h"
#include "kits/DIBitmap.h"

class CPicturePreparer {
public:
    CPicturePreparer() = default;
    // Waits for a preparation under way: its thread uses this object.
    ~CPicturePreparer();
    CPicturePreparer(const CPicturePreparer&) = delete;
    CPicturePreparer& operator=(const CPicturePreparer&) = delete;

    // Starts preparing the bitmap resource for the size; what was prepared before is dropped.
    // Without a thread the picture is prepared at once.
    void Start(UINT bitmapId, SIZE size);
    // True once the bitmap has been prepared for the size and not yet taken.
    bool IsReady(UINT bitmapId, SIZE size) const;
    // Hands over the prepared picture when it is the bitmap for the size, waiting for the
    // preparation to finish if need be; false (picture untouched) for anything else.
    bool Take(UINT bitmapId, SIZE size, CDIBitmap& picture);

private:
    static DWORD WINAPI Run(void* self);
    void Prepare();
    void Finish();
    bool IsFor(UINT bitmapId, SIZE size) const;

    UINT bitmapId_ = 0;
    SIZE size_{0, 0};
    CDIBitmap picture_;
    bool prepared_ = false;  // written by the preparing thread, read after it ended
    UniqueHandle thread_;
};
