cp settings.ini settings.before
