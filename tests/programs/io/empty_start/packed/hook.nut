exit_handlers.add(function() { print("exit hook ran\n"); });
