// A read before main: a static object that asks for a name when it is made,
// and ends the program there when none is given.
#include "console/console.h"

#include <string>

using namespace console;

struct Greeting {
    std::string name;
    Greeting()
    {
        cout << "Ihr Name: ";
        getline(cin, name);
        if (name.empty())
            exit(4);
    }
} greeting;

int main()
{
    cout << "Hallo, " << greeting.name << "! Eine Taste: ";
    const int key = getche();
    cout << "\nTaste " << key << "\n";
    return 3;
}
