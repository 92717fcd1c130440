#pragma once
// An object template (a level, an enemy, a label): a hierarchy built once from content and kept
// out of the scene; Instantiate copies it. References inside it lead to the copies made by the
// same instantiation; references to scene objects outside it are resolved at each copy (after
// the whole scene when the copy is part of a scene file), including those of templates it holds
// instances of.

#include <string>
#include <vector>

namespace host {

class Object;
class Component;

class Template {
public:
    const std::string& Path() const { return path; }
    Object& Root() const { return *root; }

    // A reference from inside the template to a path outside it, resolved on every copy.
    struct ExternalRef {
        const Component* owner = nullptr;  // the template's component that holds the reference
        std::vector<std::string> field;    // field name, then "[i]" or member names
        std::string target;       // scene path
        std::string targetComponent;
        bool listener = false;    // an event listener's target rather than a reference field
        std::size_t listenerIndex = 0;
        std::string origin;       // for error reports
    };

private:
    friend class ContentLoader;
    std::string path;
    Object* root = nullptr;
    std::vector<ExternalRef> externals;
};

}  // namespace host
