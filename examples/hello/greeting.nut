// Included once by start.nut: builds the greeting.
function greeting(name)
{
    return "Hello, " + name + "!";
}
