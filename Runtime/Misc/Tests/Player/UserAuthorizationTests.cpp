#include <gtest/gtest.h>

#include "Runtime/Misc/Tests/Player/PlayerTestEnvironment.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/UserAuthorizationManager.h"

namespace
{
using namespace playertest;

TEST(UserAuthorization, GrantedModesRequestsAndReplies)
{
    OutputCapture capture;
    UserAuthorizationManager manager;
    // Both bits are granted at start: requests are done at once and open no dialog.
    for (uint32_t mode : {1u, 2u, 3u})
    {
        AsyncOperation* op = manager.RequestUserAuthorization(mode);
        EXPECT_TRUE(op->IsDone());
        op->Release();
    }
    EXPECT_EQ(manager.GetUserAuthorizationDialog(), nullptr);
    EXPECT_EQ(manager.GetDialogInstanceID(), 0);

    AsyncOperation* pending = manager.RequestUserAuthorization(4);
    EXPECT_FALSE(pending->IsDone());
    EXPECT_EQ(manager.GetUserAuthorizationRequestMode(), 4u);
    AsyncOperation* second = manager.RequestUserAuthorization(8);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(capture.Count("A RequestUserAuthorization is already pending."), 1u);
    second->Release();

    // The dialog object exists while the request is open, hidden, and goes with the reply.
    manager.GetUserAuthorizationDialog();
    GameObject* dialog = dynamic_pptr_cast<GameObject>(FindLoadedObject(manager.GetDialogInstanceID()));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetHideFlags(), 1);

    // A refusal grants nothing but still completes the request.
    manager.ReplyToUserAuthorizationRequest(false);
    EXPECT_TRUE(pending->IsDone());
    EXPECT_FALSE(manager.HasUserAuthorization(4));
    const int dialogID = manager.GetDialogInstanceID();
    EXPECT_EQ(manager.GetUserAuthorizationDialog(), nullptr);
    EXPECT_EQ(FindLoadedObject(dialogID), nullptr);
    pending->Release();

    AsyncOperation* granted = manager.RequestUserAuthorization(4);
    manager.ReplyToUserAuthorizationRequest(true);
    EXPECT_TRUE(granted->IsDone());
    EXPECT_TRUE(manager.HasUserAuthorization(7));
    granted->Release();
}
} // namespace
