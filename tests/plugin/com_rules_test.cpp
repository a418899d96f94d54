// The item's class factory and object keep the rules every caller of a server relies on.
#include "new_menu_fixture.h"

namespace {

// An IID that, by the cases below, neither the factory nor the object supports.
constexpr IID kOtherInterface{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST_F(NewMenuTest, TheFactoryAndTheObjectKeepTheRules) {
    for (const auto& b : kItemBuilds) {
        SCOPED_TRACE(b.name);
        ItemModule module(b.module);
        const CLSID clsid = Guid(b.clsid);
        // Just loaded, the module holds nothing, so unloading is allowed.
        EXPECT_EQ(module.CanUnloadNow(), S_OK);

        // The class object.
        void* out = &out;
        EXPECT_EQ(module.GetClassObject(clsid, IID_IClassFactory, nullptr), E_POINTER);
        // Each build serves only its own class, so asking for the other build's CLSID must fail.
        EXPECT_EQ(module.GetClassObject(Guid(kIncomeItem.clsid) == clsid ? Guid(kExpenseItem.clsid)
                                                                         : Guid(kIncomeItem.clsid),
                                        IID_IClassFactory, &out),
                  CLASS_E_CLASSNOTAVAILABLE)
            << "the other build's class";
        EXPECT_EQ(out, nullptr);
        out = &out;
        EXPECT_EQ(module.GetClassObject(clsid, IID_IDispatch, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
        IClassFactory* factory = nullptr;
        ASSERT_EQ(module.GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        EXPECT_EQ(module.CanUnloadNow(), S_FALSE) << "a held factory keeps the module";

        // Creating the object.
        IUnknown* outer = factory;
        out = &out;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
        EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
        EXPECT_EQ(out, nullptr);
        out = &out;
        EXPECT_EQ(factory->CreateInstance(nullptr, kOtherInterface, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
        IUnknown* object = nullptr;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
        // With the factory released, the live object alone keeps the module.
        factory->Release();
        EXPECT_EQ(module.CanUnloadNow(), S_FALSE) << "a live object keeps the module";

        // Its interfaces: IUnknown is one pointer, however it is reached.
        struct Case {
            const char* what;
            IID iid;
            HRESULT result;
        } cases[] = {
            {"IUnknown", IID_IUnknown, S_OK},
            {"automation", Guid(b.automationInterface), S_OK},
            {"IDispatch", IID_IDispatch, S_OK},
            {"IPersist", IID_IPersist, S_OK},
            {"IPersistPropertyBag", IID_IPersistPropertyBag, S_OK},
            {"IClassFactory", IID_IClassFactory, E_NOINTERFACE},
            {"another interface", kOtherInterface, E_NOINTERFACE},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // The result slot starts out non-null so a failure must be seen to clear it.
            IUnknown* asked = reinterpret_cast<IUnknown*>(&out);
            EXPECT_EQ(object->QueryInterface(c.iid, reinterpret_cast<void**>(&asked)), c.result);
            if (c.result != S_OK) {
                EXPECT_EQ(asked, nullptr);
                continue;
            }
            IUnknown* identity = nullptr;
            ASSERT_EQ(asked->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
            EXPECT_EQ(identity, object);
            // QueryInterface added a reference to each of the two pointers, so both are released.
            identity->Release();
            asked->Release();
        }
        EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

        IPersistPropertyBag* bag = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&bag)), S_OK);
        CLSID written = CLSID_NULL;
        // GetClassID reports the build's own CLSID. Load and Save take null arguments and return
        // S_OK.
        EXPECT_EQ(bag->GetClassID(&written), S_OK);
        EXPECT_EQ(written, clsid);
        EXPECT_EQ(bag->GetClassID(nullptr), E_POINTER);
        EXPECT_EQ(bag->Load(nullptr, nullptr), S_OK);
        EXPECT_EQ(bag->Save(nullptr, TRUE, TRUE), S_OK);
        bag->Release();

        object->Release();
        EXPECT_EQ(module.CanUnloadNow(), S_OK) << "nothing left";

        // A server lock keeps the module until it is given back.
        ASSERT_EQ(module.GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        // LockServer(TRUE) keeps the module after the factory is released; the lock is given back
        // through a factory fetched a second time.
        EXPECT_EQ(factory->LockServer(TRUE), S_OK);
        factory->Release();
        EXPECT_EQ(module.CanUnloadNow(), S_FALSE);
        ASSERT_EQ(module.GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        EXPECT_EQ(factory->LockServer(FALSE), S_OK);
        factory->Release();
        EXPECT_EQ(module.CanUnloadNow(), S_OK);
    }
}

}  // namespace
