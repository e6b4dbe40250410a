// The controller: five buttons, each bound to a key and to the first joystick. The player's
// keys are kept in keys.txt as the text of the controller's configuration.
enum Button { UP, DOWN, LEFT, RIGHT, OK }

pad <- Input.Controller();

function defaultKeys() {
    pad.setButton(Button.UP,    ["key.up",    "joy0.up"]);
    pad.setButton(Button.DOWN,  ["key.down",  "joy0.down"]);
    pad.setButton(Button.LEFT,  ["key.left",  "joy0.left"]);
    pad.setButton(Button.RIGHT, ["key.right", "joy0.right"]);
    pad.setButton(Button.OK,    ["key.z", "key.enter", "joy0.btn1"]);
}

function saveKeys() {
    IO.writeTextFile("keys.txt", Util.serialize_(pad.getConfig()));
}

function loadKeys() {
    local saved = IO.readTextFile("keys.txt");
    try {
        if (saved != null && pad.setConfig(Util.deserialize_(saved))) {
            Log.i("keys", "keys.txt loaded");
            return;
        }
    } catch (e) {
        Log.w("keys", "keys.txt is damaged: " + e);
    }
    defaultKeys();
    saveKeys();
}
